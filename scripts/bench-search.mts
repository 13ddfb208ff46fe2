// Global search over 10,000 records: the time of one keystroke's search, for the worst case of a
// query that matches nothing (every record is read). Budget: 10 ms per keystroke.
import { performance } from 'node:perf_hooks';
import { prepareSearch, searchRecords } from '../interface/shell/layout/search.ts';
import type { InterviewRecord, JobRecord, QuestionRecord } from '../contract/records/index.ts';

const jd = '负责 Web 前端架构设计与性能优化，熟悉 TypeScript、React 与工程化体系，推动组件库建设与跨团队协作。'.repeat(6);
const jobs: JobRecord[] = Array.from({ length: 4000 }, (_, i) => ({ id: i, title: `前端工程师 ${i}`, company: `知行科技 ${i}`, jd_text: jd }) as JobRecord);
const questions: QuestionRecord[] = Array.from(
  { length: 4000 },
  (_, i) => ({ id: i, content: `请介绍一次你主导的性能优化项目 ${i}`, answer_guide: '从背景、目标、行动和结果四个方面回答，给出可量化的指标。' }) as QuestionRecord,
);
const interviews: InterviewRecord[] = Array.from(
  { length: 2000 },
  (_, i) => ({ id: i, job_title: `后端工程师 ${i}`, job_company: `岛屿网络 ${i}`, create_datetime: '2026-12-01T10:00:00' }) as InterviewRecord,
);

const typed = '分布式数据库内核';
// When the lists arrive the page readies every record's search text, off the keystroke path.
const prepared = performance.now();
prepareSearch(jobs, questions, interviews);
const prepareMs = performance.now() - prepared;
// Keystrokes come at a fast typist's pace, and the first one a moment after the lists are shown:
// the engine's own collection of the readied texts runs in those pauses, as it does in the page.
const KEYSTROKE_GAP_MS = 40;
const pause = (ms: number) => new Promise((resolve) => setTimeout(resolve, ms));
await pause(500);
const times: number[] = [];
for (let round = 0; round < 20; round += 1) {
  for (let length = 1; length <= typed.length; length += 1) {
    const started = performance.now();
    searchRecords(typed.slice(0, length), jobs, questions, interviews);
    times.push(performance.now() - started);
    await pause(KEYSTROKE_GAP_MS);
  }
}
times.sort((a, b) => a - b);
const median = times[Math.floor(times.length / 2)];
const worst = times[times.length - 1];
console.log(`global search over 10,000 records, per keystroke: median ${median.toFixed(2)} ms, worst ${worst.toFixed(2)} ms (budget 10 ms)`);
console.log(`  readying the search texts when the lists arrive (not on a keystroke): ${prepareMs.toFixed(2)} ms`);
