// The review as a Markdown document: headings, the score tables, bullet lists and the conversation as
// quoted turns, so it reads the same in any common Markdown viewer.
import type { ReviewFacts } from '../records';

/** A further section of the document (delivery measures, for one) placed before the conversation. */
export interface MarkdownSection {
  title: string;
  lines: string[];
}

const oneLine = (text: string) => text.replace(/\s*\r?\n\s*/g, ' ').trim();
const cell = (text: string | number) => oneLine(String(text)).replace(/\\/g, '\\\\').replace(/\|/g, '\\|');
const row = (cells: Array<string | number>) => `| ${cells.map(cell).join(' | ')} |`;

function table(head: string[], rows: Array<Array<string | number>>): string[] {
  return [row(head), `| ${head.map(() => '---').join(' | ')} |`, ...rows.map(row)];
}

function bullets(items: string[]): string[] {
  const kept = items.map(oneLine).filter(Boolean);
  return kept.length > 0 ? kept.map((item) => `- ${item}`) : ['暂无真实分析内容'];
}

// Every line of a turn is quoted, blank ones too, so a turn stays one quote.
function quotedTurn(role: string, content: string): string[] {
  const label = role === 'user' ? '我' : '面试官';
  const lines = (content ?? '').replace(/\r\n/g, '\n').trim().split('\n');
  return [`> **${label}**：${lines[0] ?? ''}`, ...lines.slice(1).map((line) => (line.trim() ? `> ${line}` : '>'))];
}

export function reviewMarkdown(facts: ReviewFacts, date: string, sections: MarkdownSection[] = []): string {
  const out: string[] = [`# 面试复盘：${oneLine(facts.title)}`, '', `日期：${date}`, ''];
  out.push(...table(['综合评分', '面试时长', '对话轮次', '有效回答'], [[`${facts.score} 分`, facts.duration, facts.messages, facts.answers]]), '');
  if (facts.dimensions.length > 0) {
    out.push('## 五维能力表现', '');
    out.push(...table(['能力', '得分', '分析'], facts.dimensions.map((d) => [d.title ?? '', d.score, d.analysis ?? ''])), '');
  }
  out.push('## 总体评价', '', oneLine(facts.summary), '');
  out.push('## 表现亮点', '', ...bullets(facts.highlights), '');
  out.push('## 提升建议', '', ...bullets(facts.improvements), '');
  for (const section of sections) out.push(`## ${section.title}`, '', ...section.lines, '');
  out.push('## 面试文字内容', '');
  if (facts.transcript.length === 0) out.push('暂无对话内容', '');
  for (const message of facts.transcript) out.push(...quotedTurn(message?.role, message?.content), '');
  return `${out.join('\n').trimEnd()}\n`;
}
