// The printed report of an evaluation run.
import { AGREEMENT_TARGET, GRADE_LABEL, type Band } from './grades.ts';
import { answerFigures, factChecks, interviewFigures, type Summary } from './figures.ts';
import type { EvalResults } from './runner.ts';

const WORST = 8;

const bandText = (band: Band | undefined): string =>
  !band ? '—' : band.min !== undefined && band.max !== undefined ? `${band.min}–${band.max}` : band.min !== undefined ? `≥ ${band.min}` : `≤ ${band.max}`;

const summaryText = (summary: Summary | null): string => (summary ? `${summary.min} / ${summary.median} / ${summary.max}` : '—');

const pad = (text: string, width: number): string => text + ' '.repeat(Math.max(0, width - [...text].reduce((sum, char) => sum + (char.charCodeAt(0) > 0x2e80 ? 2 : 1), 0)));

export function reportLines(results: EvalResults): string[] {
  const answers = answerFigures(results.answers);
  const interviews = interviewFigures(results.interviews);
  const facts = factChecks(results);
  const lines: string[] = [];
  const mark = (ok: boolean) => (ok ? '✓' : '✗');

  lines.push(`== 引擎：${results.engine}（每项运行 ${results.runs} 次）`);
  const { agreement } = answers;
  lines.push(
    `单题回答：${results.answers.length} 条，${new Set(results.answers.map((item) => item.question.key)).size} 道题；两两排序一致率 ${agreement.ratio.toFixed(3)}（${agreement.agreeing}/${agreement.pairs} 对，持平记半）${mark(agreement.ratio >= AGREEMENT_TARGET)} 目标 ≥ ${AGREEMENT_TARGET}`,
  );
  lines.push(`  ${pad('等级', 14)}${pad('最低 / 中位 / 最高', 22)}目标`);
  for (const { grade, summary, band } of answers.bands) {
    lines.push(`  ${pad(GRADE_LABEL[grade], 14)}${pad(summaryText(summary), 22)}${bandText(band)}`);
  }
  lines.push(
    answers.spread.inputs
      ? `  同输入多次运行的分差：最大 ${answers.spread.max}，有差异 ${answers.spread.varying}/${answers.spread.inputs} 条 ${mark(answers.spread.max === 0)}`
      : '  同输入多次运行的分差：每项只运行了 1 次，未测',
  );
  if (answers.failed) lines.push(`  未得到评分：${answers.failed} 次`);
  if (answers.misses.length) {
    lines.push(`  超出目标区间：${answers.misses.length} 条`);
    for (const miss of answers.misses.slice(0, WORST)) lines.push(`    ${miss.label}：${miss.score}（目标 ${bandText(miss.band)}）`);
  }
  if (agreement.disagreements.length) {
    lines.push('  最不一致的排序（题目：等级高者 分数 ≤ 等级低者 分数）：');
    for (const { higher, lower } of agreement.disagreements.slice(0, WORST)) {
      lines.push(`    ${higher.label} ${higher.score} ≤ ${lower.label.split(' ').slice(1).join(' ')} ${lower.score}`);
    }
  }

  const interviewSpread = interviews.spread.inputs ? `多次运行分差最大 ${interviews.spread.max}` : '每场只运行了 1 次';
  lines.push(`整场面试：两两排序一致率 ${interviews.agreement.ratio.toFixed(3)}（${interviews.agreement.agreeing}/${interviews.agreement.pairs} 对）；${interviewSpread}`);
  for (const { key, grade, run } of interviews.rows) {
    const dimensions = run ? run.dimensions.map((dimension) => `${dimension.title} ${dimension.score}`).join('，') : '';
    const reviewed = !run ? '' : `；作答 ${run.answered} 题${run.reviewed === null ? '' : `，逐题点评 ${run.reviewed} 条`}`;
    lines.push(`  ${pad(`${key}（${GRADE_LABEL[grade]}）`, 34)}${run ? `总分 ${run.score}；${dimensions}${reviewed}` : '未完成'}`);
  }
  for (const miss of interviews.misses) lines.push(`  ✗ ${miss.label}：${miss.score}（目标 ${bandText(miss.band)}）`);
  for (const { higher, lower } of interviews.agreement.disagreements.slice(0, WORST)) {
    lines.push(`  ✗ ${higher.label} ${higher.score} ≤ ${lower.label} ${lower.score}`);
  }

  lines.push(`简历与岗位：${facts.filter((fact) => fact.passed).length}/${facts.length} 项符合`);
  for (const match of results.matches) lines.push(`  匹配 ${match.match.resume} → ${match.match.job}：${match.score}`);
  for (const fact of facts) lines.push(`  ${mark(fact.passed)} ${fact.subject}：${fact.expectation}（${fact.evidence}）`);

  if (results.failures.length) {
    lines.push(`调用失败：${results.failures.length} 次`);
    for (const failure of results.failures.slice(0, WORST)) lines.push(`  ${failure}`);
  }
  return lines;
}
