// Real PDFs for the tests, written with pdfkit and the system's Noto CJK font.
import PDFDocument from 'pdfkit';

export const CJK_FONT = '/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc';
const CJK_FACE = 'NotoSansCJKsc-Regular';

/** A PDF with one page per text; an empty text gives a page without a text layer. */
export function makePdf(pages: readonly string[], options: { userPassword?: string } = {}): Promise<Buffer> {
  return new Promise((resolve, reject) => {
    const encryption = options.userPassword ? { userPassword: options.userPassword, pdfVersion: '1.7' as const } : {};
    const doc = new PDFDocument({ size: 'A4', margin: 56, autoFirstPage: false, info: { Title: 'resume' }, ...encryption });
    const chunks: Buffer[] = [];
    doc.on('data', (chunk: Buffer) => chunks.push(chunk));
    doc.on('end', () => resolve(Buffer.concat(chunks)));
    doc.on('error', reject);
    doc.registerFont('cjk', CJK_FONT, CJK_FACE);
    for (const text of pages) {
      doc.addPage();
      if (text) doc.font('cjk').fontSize(14).text(text, { lineGap: 6 });
      else doc.rect(100, 100, 200, 120).fill('#5967e8');
    }
    doc.end();
  });
}

export const RESUME_PAGES = [
  '姓名：张三\n电话：13800138000\n邮箱：zhangsan@example.com\n求职意向：高级前端工程师\n\n教育背景\n北京大学 计算机科学与技术 本科 2014-09 至 2018-06',
  '工作经历\n字节跳动 前端开发工程师 2018-07 至 2023-12\n负责抖音创作者平台的前端架构设计与性能优化，首屏时间降低 40%。',
  '项目经历\n低代码搭建平台 技术负责人\n设计组件协议与渲染引擎，支撑 300 个业务页面。\n\n技能：TypeScript、React、Node.js、性能优化',
];

/** A numbered page of Chinese text, for long documents. */
export function numberedPage(n: number): string {
  return `第 ${n} 页 工作经历\n` + '负责前端架构设计与性能优化，推动组件库建设，首屏时间降低百分之四十。\n'.repeat(10);
}
