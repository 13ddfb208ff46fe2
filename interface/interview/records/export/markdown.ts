// The review as a Markdown document: headings, the score tables, bullet lists and the conversation as
// quoted turns. Texts are escaped so that a viewer shows them as the app does: plain texts stay plain,
// and the conversation keeps only the small Markdown subset the app itself draws.
import { ENGINE_MARK_TEXT, ENGINE_MARK_TIP } from '../../../shell/widgets/engineMarkText';
import { boldPieces, markdownLines, type MarkdownLine } from '../../../shell/widgets/markdownSubset';
import type { ReviewFacts } from '../records';

/** A further section of the document (delivery measures, for one) placed before the conversation: plain texts, one bullet each. */
export interface MarkdownSection {
  title: string;
  items: string[];
}

// Characters that open markup anywhere in a line (emphasis, code, links, strike-through, math, tables,
// headings' closing marks); `<` and `&` become entities so no HTML or entity is ever read.
const INLINE_MARKUP = /[\\`*_[\]~|#$]/g;
// What opens a block when it starts a line: quotes, list items, setext underlines, numbered items.
const BLOCK_START = /^([>+=-]|\d{1,9}(?=[.)](\s|$)))/;

/** A plain text as Markdown that shows exactly that text. */
export function markdownText(text: string): string {
  const inline = text.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(INLINE_MARKUP, (c) => `\\${c}`);
  return inline.replace(BLOCK_START, (start) => (/\d/.test(start) ? `${start}\\` : `\\${start}`));
}

// A stretch of white space holding a line break is taken from its start only, so a long one is read once.
const oneLine = (text: string) => text.replace(/(?<!\s)\s*\r?\n\s*/g, ' ').trim();
const cell = (text: string | number) => markdownText(oneLine(String(text)));
const row = (cells: Array<string | number>) => `| ${cells.map(cell).join(' | ')} |`;

function table(head: string[], rows: Array<Array<string | number>>): string[] {
  return [row(head), `| ${head.map(() => '---').join(' | ')} |`, ...rows.map(row)];
}

function bullets(items: string[]): string[] {
  const kept = items.map(oneLine).filter(Boolean);
  return kept.length > 0 ? kept.map((item) => `- ${markdownText(item)}`) : ['暂无真实分析内容'];
}

// Bold runs as the app draws them. White space and punctuation at a run's ends go outside it: a viewer
// takes "**" next to them for plain asterisks when a letter or ideograph stands on the other side.
const EDGE_CHAR = /[\s\p{P}\p{S}]/u;

function boldRun(text: string): string {
  const chars = [...text];
  let start = 0;
  let end = chars.length;
  while (start < end && EDGE_CHAR.test(chars[start])) start += 1;
  while (end > start && EDGE_CHAR.test(chars[end - 1])) end -= 1;
  if (start === end) return markdownText(text);
  const [lead, core, trail] = [chars.slice(0, start), chars.slice(start, end), chars.slice(end)].map((part) => part.join(''));
  return `${markdownText(lead)}**${markdownText(core)}**${markdownText(trail)}`;
}

const inline = (text: string): string =>
  boldPieces(text)
    .map(({ text: piece, bold }) => (bold ? boldRun(piece) : markdownText(piece)))
    .join('');

function block(line: Exclude<MarkdownLine, { kind: 'break' }>): string {
  switch (line.kind) {
    case 'heading':
      return `${'#'.repeat(line.level + 2)} ${inline(line.text)}`;
    case 'bullet':
      return `- ${inline(line.text)}`;
    case 'numbered':
      return `**${line.number}** ${inline(line.text)}`;
    case 'paragraph':
      return inline(line.text).trim();
  }
}

// Each line the app draws on its own stays its own block; list items keep together as one list.
function turnBlocks(content: string): Array<{ text: string; kind: MarkdownLine['kind'] }> {
  return markdownLines(content.replace(/\r\n/g, '\n'))
    .filter((line): line is Exclude<MarkdownLine, { kind: 'break' }> => line.kind !== 'break')
    .map((line) => ({ text: block(line), kind: line.kind }));
}

// Every line of a turn is quoted, blank ones too, so a turn stays one quote.
function quotedTurn(role: string, content: string): string[] {
  const label = `**${role === 'user' ? '我' : '面试官'}**：`;
  const blocks = turnBlocks(content ?? '');
  const lines: string[] = [];
  const first = blocks[0];
  if (first?.kind === 'paragraph') blocks.shift();
  lines.push(`> ${label}${first?.kind === 'paragraph' ? first.text : ''}`);
  let previous = first?.kind === 'paragraph' ? 'paragraph' : 'label';
  for (const { text, kind } of blocks) {
    if (!(kind === 'bullet' && previous === 'bullet')) lines.push('>');
    lines.push(`> ${text}`);
    previous = kind;
  }
  return lines;
}

export function reviewMarkdown(facts: ReviewFacts, date: string, sections: MarkdownSection[] = []): string {
  const out: string[] = [`# 面试复盘：${markdownText(oneLine(facts.title))}`, '', `日期：${date}`, ''];
  if (facts.estimated) out.push(`${ENGINE_MARK_TEXT}：${ENGINE_MARK_TIP}`, '');
  out.push(...table(['综合评分', '面试时长', '对话轮次', '有效回答'], [[`${facts.score} 分`, facts.duration, facts.messages, facts.answers]]), '');
  if (facts.dimensions.length > 0) {
    out.push('## 五维能力表现', '');
    out.push(...table(['能力', '得分', '分析'], facts.dimensions.map((d) => [d.title ?? '', d.score, d.analysis ?? ''])), '');
  }
  out.push('## 总体评价', '', markdownText(oneLine(facts.summary)), '');
  out.push('## 表现亮点', '', ...bullets(facts.highlights), '');
  out.push('## 提升建议', '', ...bullets(facts.improvements), '');
  if (facts.answerReviews.length > 0) {
    out.push('## 逐题点评', '');
    out.push(...table(['题目', '得分', '点评'], facts.answerReviews.map((item) => [item.question, item.score, item.reason])), '');
  }
  for (const section of sections) out.push(`## ${markdownText(section.title)}`, '', ...bullets(section.items), '');
  out.push('## 面试文字内容', '');
  if (facts.transcript.length === 0) out.push('暂无对话内容', '');
  for (const message of facts.transcript) out.push(...quotedTurn(message?.role, message?.content), '');
  return `${out.join('\n').trimEnd()}\n`;
}
