import { describe, expect, it } from 'vitest';
import { matchGate } from './matchGate';

describe('matchGate', () => {
  it.each([
    [0, true, 'refuse', '当前在线简历完成度为 0%，低于 20% 暂时无法进行岗位匹配。是否前往在线编辑简历？'],
    [19, false, 'refuse', '当前在线简历完成度为 19%，低于 20% 暂时无法进行岗位匹配。是否前往在线编辑简历？'],
    [25, false, 'noJob', undefined],
    [25, true, 'confirm', '当前在线简历完成度仅 25%，是否仍要进行岗位匹配分析？'],
    [50, true, 'go', undefined],
  ])('completeness %i, job selected %s gives %s', (completeness, jobSelected, kind, question) => {
    const gate = matchGate(completeness, jobSelected);
    expect(gate.kind).toBe(kind);
    if (question) expect(gate).toHaveProperty('question', question);
  });
});
