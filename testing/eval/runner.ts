// Runs the graded set through a running service's real routes, as a signed-in user of the page would:
// single answers through the answer analysis of questions made for each job, whole interviews as text
// interviews answered turn by turn and finished, resumes through the match and the resume analysis.
import type { AnswerAnalysis, AnalysisRecord, InterviewRecord, InterviewReply, JobRecord, QuestionRecord, ResumeAnalysisReport } from '../../contract/records/index.ts';
import type { Answer, TestService } from '../service.ts';
import { PASTED_ANSWER, QUESTIONS, type EvalQuestion } from './answers.ts';
import { candidate, isClosing } from './candidate.ts';
import { ANSWER_GRADES, type AnswerGrade, type InterviewGrade } from './grades.ts';
import { INTERVIEWS, type EvalInterview } from './interviews.ts';
import { JOBS, type JobKey } from './jobs.ts';
import { MATCHES, RESUMES, type EvalMatch, type ResumeKey } from './resumes.ts';

export interface EvalSet {
  questions: EvalQuestion[];
  interviews: EvalInterview[];
  matches: EvalMatch[];
}

export const FULL_SET: EvalSet = { questions: QUESTIONS, interviews: INTERVIEWS, matches: MATCHES };

export interface AnswerScores {
  question: EvalQuestion;
  grade: AnswerGrade;
  /** The answer pasted for every question. */
  pasted: boolean;
  text: string;
  /** One score per run; null where the call failed. */
  scores: Array<number | null>;
}

export interface InterviewRun {
  score: number;
  dimensions: Array<{ title: string; score: number }>;
  /** Answers the review scored one by one, when it lists them. */
  reviewed: number | null;
  /** Answers given, the courtesy at the close not counted. */
  answered: number;
}

export interface InterviewScores {
  interview: EvalInterview;
  grade: InterviewGrade;
  runs: Array<InterviewRun | null>;
}

export interface MatchOutcome {
  match: EvalMatch;
  score: number;
  result: AnalysisRecord['result'];
}

export interface ResumeOutcome {
  resume: ResumeKey;
  report: ResumeAnalysisReport;
}

export interface JobOutcome {
  job: JobKey;
  record: JobRecord;
}

export interface EvalResults {
  engine: string;
  runs: number;
  answers: AnswerScores[];
  interviews: InterviewScores[];
  matches: MatchOutcome[];
  resumes: ResumeOutcome[];
  jobs: JobOutcome[];
  /** Calls that did not answer, as "what: message". */
  failures: string[];
}

export interface RunOptions {
  engine: string;
  runs: number;
  set?: EvalSet;
  /** Told what is being run, for a long run against a model. */
  progress?: (text: string) => void;
}

const EVAL_MOBILE = '13700009000';
const PLANNED_MINUTES = 20;
const SECONDS_PER_TURN = 120;

type Caller = <T>(method: string, route: string, body?: unknown) => Promise<T | null>;

async function signedInUser(service: TestService, mobile: string, failures: string[]): Promise<Caller> {
  const token = await service.signIn(mobile);
  // Room for the whole set: a quota that runs out would fail calls, not judge answers.
  const quota = await service.call('POST', '/dev/quota', { mobile, interview_minutes_remaining: 100000, token_limit: 1e12 });
  if (quota.code !== 2000) throw new Error(`quota not set: ${quota.msg}`);
  return async <T>(method: string, route: string, body?: unknown): Promise<T | null> => {
    const answer: Answer<T> = await service.call<T>(method, route, body, token);
    if (answer.code === 2000) return answer.data;
    failures.push(`${method} ${route}: ${answer.msg}`);
    return null;
  };
}

async function createJobs(call: Caller, keys: Iterable<JobKey>): Promise<Map<JobKey, JobRecord>> {
  const created = new Map<JobKey, JobRecord>();
  for (const key of keys) {
    const { title, company, jd_text } = JOBS[key];
    const job = await call<JobRecord>('POST', 'jobs/', { title, company, jd_text });
    if (!job) throw new Error(`job ${key} not created`);
    created.set(key, job);
  }
  return created;
}

async function scoreAnswers(call: Caller, set: EvalSet, jobs: Map<JobKey, JobRecord>, options: RunOptions): Promise<AnswerScores[]> {
  const results: AnswerScores[] = [];
  for (const question of set.questions) {
    const record = await call<QuestionRecord>('POST', 'questions/', { job: jobs.get(question.job)!.id, content: question.content });
    if (!record) throw new Error(`question ${question.key} not created`);
    const graded = ANSWER_GRADES.map((grade) => ({ grade, pasted: false, text: question.answers[grade] }));
    graded.push({ grade: question.repeat, pasted: true, text: PASTED_ANSWER });
    for (const { grade, pasted, text } of graded) results.push({ question, grade, pasted, text, scores: [] });
    for (let run = 0; run < options.runs; run += 1) {
      options.progress?.(`${question.key}（第 ${run + 1} 轮）`);
      for (const result of results.filter((item) => item.question === question)) {
        const analysis = await call<AnswerAnalysis>('POST', `questions/${record.id}/analyze-answer/`, { answer: result.text });
        result.scores.push(typeof analysis?.score === 'number' ? analysis.score : null);
      }
    }
  }
  return results;
}

async function runInterview(call: Caller, interview: EvalInterview, job: JobRecord): Promise<InterviewRun | null> {
  const record = await call<InterviewRecord>('POST', 'interviews/', { job: job.id, interview_type: 'text' });
  if (!record) return null;
  let turns = 0;
  const turn = async (answer: string): Promise<string | null> => {
    const body = { answer, planned_minutes: PLANNED_MINUTES, elapsed_seconds: turns * SECONDS_PER_TURN, answer_detail: '标准' };
    turns += 1;
    const reply = await call<InterviewReply>('POST', `interviews/${record.id}/reply/`, body);
    return reply ? ([...reply.transcript].reverse().find((message) => message.role === 'assistant')?.content ?? '') : null;
  };
  let asked = await turn('');
  let answered = 0;
  const person = candidate(interview);
  while (asked !== null && !isClosing(asked)) {
    const said = person.reply(asked);
    if (said === null) break;
    answered += 1;
    asked = await turn(said);
  }
  if (asked === null) return null;
  if (interview.courtesy && isClosing(asked) && (await turn(interview.courtesy)) === null) return null;
  // The review is made from the conversation the service holds; nothing of it is sent.
  const finished = await call<InterviewRecord>('POST', `interviews/${record.id}/finish/`, { duration_seconds: turns * SECONDS_PER_TURN });
  if (!finished || typeof finished.score !== 'number') return null;
  const review = (finished.review ?? {}) as { dimensions?: Array<{ title: string; score: number }>; answer_reviews?: unknown[] };
  return {
    score: finished.score,
    dimensions: (review.dimensions ?? []).map(({ title, score }) => ({ title, score: Number(score) })),
    reviewed: Array.isArray(review.answer_reviews) ? review.answer_reviews.length : null,
    answered,
  };
}

async function scoreInterviews(call: Caller, set: EvalSet, jobs: Map<JobKey, JobRecord>, options: RunOptions): Promise<InterviewScores[]> {
  const results = set.interviews.map((interview) => ({ interview, grade: interview.grade, runs: [] as Array<InterviewRun | null> }));
  for (let run = 0; run < options.runs; run += 1) {
    for (const result of results) {
      options.progress?.(`${result.interview.key}（第 ${run + 1} 轮）`);
      result.runs.push(await runInterview(call, result.interview, jobs.get(result.interview.job)!));
    }
  }
  return results;
}

/** Each resume is the current resume of a user of its own, matched against its jobs and analysed once. */
async function readResumes(service: TestService, set: EvalSet, failures: string[], options: RunOptions) {
  const matches: MatchOutcome[] = [];
  const resumes: ResumeOutcome[] = [];
  const keys = [...new Set(set.matches.map((match) => match.resume))];
  for (const [index, key] of keys.entries()) {
    options.progress?.(`简历 ${key}`);
    const call = await signedInUser(service, `1370000${String(9100 + index)}`, failures);
    const profile = RESUMES[key].profile;
    if (!(await call('POST', 'resumes/create-online/', { parsed_data: profile }))) continue;
    const own = set.matches.filter((match) => match.resume === key);
    const jobs = await createJobs(call, new Set(own.map((match) => match.job)));
    for (const match of own) {
      const analysis = await call<AnalysisRecord>('POST', 'analyses/generate-match/', { job: jobs.get(match.job)!.id });
      if (analysis) matches.push({ match, score: Number(analysis.score ?? 0), result: analysis.result });
    }
    const report = await call<ResumeAnalysisReport>('POST', 'resumes/analyze-text/', { text: JSON.stringify(profile) });
    if (report) resumes.push({ resume: key, report });
  }
  return { matches, resumes };
}

export async function runEvaluation(service: TestService, options: RunOptions): Promise<EvalResults> {
  const set = options.set ?? FULL_SET;
  const failures: string[] = [];
  const call = await signedInUser(service, EVAL_MOBILE, failures);
  const jobKeys = new Set<JobKey>([...set.questions.map((q) => q.job), ...set.interviews.map((i) => i.job)]);
  const jobs = await createJobs(call, jobKeys);
  const answers = await scoreAnswers(call, set, jobs, options);
  const interviews = await scoreInterviews(call, set, jobs, options);
  const { matches, resumes } = await readResumes(service, set, failures, options);
  return {
    engine: options.engine,
    runs: options.runs,
    answers,
    interviews,
    matches,
    resumes,
    jobs: [...jobs].map(([job, record]) => ({ job, record })),
    failures,
  };
}
