// Steps before asking for a match analysis, decided from the resume's completeness.
export type MatchGate =
  | { kind: 'refuse'; question: string }
  | { kind: 'noJob'; message: string }
  | { kind: 'confirm'; question: string }
  | { kind: 'go' };

export function matchGate(completeness: number, jobSelected: boolean): MatchGate {
  if (completeness < 20) {
    return {
      kind: 'refuse',
      question: `当前在线简历完成度为 ${completeness}%，低于 20% 暂时无法进行岗位匹配。是否前往在线编辑简历？`,
    };
  }
  if (!jobSelected) return { kind: 'noJob', message: '请先选择目标岗位' };
  if (completeness < 50) return { kind: 'confirm', question: `当前在线简历完成度仅 ${completeness}%，是否仍要进行岗位匹配分析？` };
  return { kind: 'go' };
}
