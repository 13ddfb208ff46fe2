import { describe, expect, it } from 'vitest';
import { linear, timeOnHostileText } from '../../testing/hostileText';
import { TEXT_MARKS, clearMarks, editorRows, insertMark } from './textFormat';

describe('insertMark', () => {
  it.each<[keyof typeof TEXT_MARKS, string, number, number, string, number, number]>([
    ['ordered', 'abc', 1, 1, 'a\n1. bc', 5, 5],
    ['unordered', 'abc', 0, 3, '\n- abc', 3, 6],
    ['bold', '负责开发', 2, 4, '负责**开发**', 4, 6],
    ['italic', 'abc', 0, 0, '**abc', 1, 1],
    ['bold', '', 0, 0, '****', 2, 2],
    ['italic', 'abcd', 3, 1, 'a*bc*d', 2, 4],
  ])('%s on %j [%i,%i]', (mark, text, start, end, expected, newStart, newEnd) => {
    const result = insertMark({ text, start, end }, TEXT_MARKS[mark]);
    expect(result).toEqual({ text: expected, start: newStart, end: newEnd });
    expect(result.text.slice(result.start, result.end)).toBe(text.slice(Math.min(start, end), Math.max(start, end)));
  });
});

describe('clearMarks', () => {
  it.each<[string, string]>([
    ['**加粗**和*斜体*', '加粗和斜体'],
    ['- 第一\n- 第二', '第一\n第二'],
    ['1. 第一\n12. 第二', '第一\n第二'],
    ['职责：\n\n\n- 开发', '职责：\n开发'],
    ['  - 缩进', '缩进'],
    ['-紧贴', '-紧贴'],
    ['3.5 年经验', '3.5 年经验'],
    ['年份 2024. 不是行首', '年份 2024. 不是行首'],
    ['a - b', 'a - b'],
    ['* 星号项', ' 星号项'],
    ['- **重点**：*提升* 30%', '重点：提升 30%'],
    ['', ''],
  ])('%j becomes %j', (text, expected) => {
    expect(clearMarks(text)).toBe(expected);
  });

  it.each<[string, string, string]>([
    ['blank lines of spaces before a marker go with it', '甲\n  \n \t\n- 乙', '甲\n乙'],
    ['a marker right after one that took the blank lines', '-\n\n- 乙', '乙'],
    ['blank lines without a marker stay', '甲\n\n\n乙', '甲\n\n\n乙'],
    ['a marker after a line ending in spaces', '甲  \n- 乙', '甲  \n乙'],
    ['a carriage return ends a line too', '甲\r- 乙', '甲\r乙'],
  ])('%s', (_case, text, expected) => {
    expect(clearMarks(text)).toBe(expected);
  });

  it('clears what the toolbar inserts', () => {
    const text = insertMark(insertMark({ text: '甲乙', start: 0, end: 2 }, TEXT_MARKS.bold), TEXT_MARKS.unordered).text;
    expect(clearMarks(`开头${text}`)).toBe('开头\n甲乙');
  });
});

describe('clearMarks on long texts', () => {
  const repeated = (head: string, filler: string, tail: string) => (length: number) => head + filler.repeat(Math.ceil(length / filler.length)).slice(0, length) + tail;
  it.each<[string, (length: number) => string]>([
    ['blank lines before a marker', repeated('甲', '\n', '- 乙')],
    ['blank lines and no marker', repeated('甲', '\n', '乙')],
    ['lines of spaces', repeated('', ' \n', 'x')],
    ['a long run of figures', repeated('', '1', '')],
    ['markers on every line', repeated('', '- a\n', '')],
  ])('%s take time linear in their length, well within a second', (_case, make) => {
    const { slowestMs, cpuMs } = timeOnHostileText(make, clearMarks);
    expect(slowestMs).toBeLessThan(1000);
    expect(cpuMs).toSatisfy(linear);
  });
});

describe('editorRows', () => {
  it.each<[string, number]>([['', 4], ['a\nb', 4], ['a\nb\nc', 5], ['1\n2\n3\n4\n5\n6', 8]])('%j has %i rows', (text, rows) => {
    expect(editorRows(text)).toBe(rows);
  });
});
