// Texts built to make a pattern read them again and again, and the service's text routes that take
// them, for the test that bounds their time and for the bench that prints the worst case.
import type { Answer, TestService } from './service.ts';

/** A text of exactly `length` characters: the head, the filler repeated, the tail. */
const shaped = (head: string, filler: string, tail = '') => (length: number): string => {
  const room = Math.max(0, length - head.length - tail.length);
  return head + filler.repeat(Math.ceil(room / filler.length)).slice(0, room) + tail;
};

/** Each text is what one of the rules' patterns would read from every position of it. */
export const HOSTILE_TEXTS: Array<[string, (length: number) => string]> = [
  ['digits', shaped('', '1')],
  ['a date and dashes', shaped('工作经历\n2019.09', '-', 'x')],
  ['a date and tabs', shaped('工作经历\n2019.09', '\t', 'x')],
  ['a label and white space', shaped('性别', ' \t', 'x')],
  ['letters before a figure', shaped('', 'a', '1')],
  ['dotted words', shaped('', 'a.')],
  ['punctuation and spaces', shaped('岗位职责\n负责', '； ', 'x')],
  ['a list of collaborators', shaped('', '和产品')],
  ['a collaborator and tabs', shaped('与产品', '\t', 'x')],
  ['short lines', shaped('', 'a\n')],
  ['opening brackets', shaped('', '（')],
  ['spaces before a line end', shaped('前端工程师', ' ', 'x\n')],
  ['repeated questions', shaped('', '为什么')],
];

export interface TextRoute {
  name: string;
  /** The longest text the route takes; a longer one is refused. */
  limit: number;
  /**
   * Makes what the route reads from the text (a saved profile, a question, a new interview) and answers
   * the request that sends the text through the route as the page would.
   */
  prepare(text: string): Promise<() => Promise<Answer>>;
}

/** A route whose request carries the text itself. */
const direct = (name: string, limit: number, send: (text: string) => Promise<Answer>): TextRoute => ({
  name,
  limit,
  prepare: async (text) => () => send(text),
});

const chunks = (text: string, size: number): string[] =>
  Array.from({ length: Math.ceil(text.length / size) }, (_, index) => text.slice(index * size, (index + 1) * size));

const ready = async (pending: Promise<Answer>): Promise<Answer> => {
  const answer = await pending;
  if (answer.status !== 200) throw new Error(`setting up failed: ${answer.status} ${answer.msg}`);
  return answer;
};

const idOf = (answer: Answer): number => Number((answer.data as { id: number }).id);

/**
 * Every route that reads a user's text, for one signed-in user whose quota never runs out. Records that a
 * route reads (a job, a question, an interview) are made first; a job's own JD is the same kind of text.
 */
export async function textRoutes(service: TestService, mobile: string, jdText: string): Promise<TextRoute[]> {
  const token = await service.signIn(mobile);
  const quota = await service.call('POST', '/dev/quota', { mobile, interview_minutes_remaining: 1_000_000, token_limit: 1e12 });
  if (quota.status !== 200) throw new Error(`setting up failed: ${quota.msg}`);
  const call = (method: string, route: string, body?: unknown) => service.call(method, route, body, token);
  const job = idOf(await ready(call('POST', 'jobs/', { title: '前端工程师', jd_text: jdText })));
  const question = idOf(await ready(call('POST', 'questions/', { job, content: '请介绍一个你做过的项目' })));
  const resume = idOf(await ready(call('POST', 'resumes/create-online/', { parsed_data: { name: '张三', summary: '三年前端经验' } })));
  const profile = (text: string) => ({ name: '张三', target_title: '前端工程师', summary: text, work: [{ name: '某公司', role: '工程师', content: text }] });
  const interview = async () => idOf(await ready(call('POST', 'interviews/', { job, interview_type: 'text' })));

  return [
    direct('JD recognition', 20_000, (text) => call('POST', 'jobs/recognize-jd/', { text })),
    direct('job creation', 20_000, (text) => call('POST', 'jobs/', { title: '前端工程师', jd_text: text })),
    direct('job update', 20_000, (text) => call('PATCH', `jobs/${job}/`, { jd_text: text })),
    direct('smart answer', 2_000, (text) => call('POST', `jobs/${job}/smart-answer/`, { question: text, history: [] })),
    direct('smart answer history', 1_000_000, (text) =>
      call('POST', `jobs/${job}/smart-answer/`, { question: '继续', history: chunks(text, 10_000).map((content) => ({ role: 'user', content })) })),
    direct('resume smart-fill', 200_000, (text) => call('POST', 'resumes/smart-fill/', { text })),
    direct('resume analysis of a text', 3 * 1024 * 1024, (text) => call('POST', 'resumes/analyze-text/', { text })),
    direct('resume analysis of a profile', 1_000_000, (text) => call('POST', 'resumes/analyze-text/', { text: JSON.stringify(profile(text)) })),
    direct('resume optimisation', 10_000, (text) =>
      call('POST', 'resumes/optimize-profile/', { profile: { sections: [{ title: '详细内容', content: text }] } })),
    direct('resume profile saving', 200_000, (text) => call('POST', `resumes/${resume}/update-profile/`, { parsed_data: profile(text), parsed_text: text })),
    {
      name: 'match with the saved profile',
      limit: 200_000,
      prepare: async (text) => {
        await ready(call('POST', `resumes/${resume}/update-profile/`, { parsed_data: profile(text), parsed_text: text }));
        return () => call('POST', 'analyses/generate-match/', { job });
      },
    },
    direct('question writing', 2_000, (text) => call('POST', 'questions/', { job, content: text })),
    {
      name: 'model answer',
      limit: 2_000,
      prepare: async (text) => {
        const created = await call('POST', 'questions/', { job, content: text });
        return created.status === 200 ? () => call('POST', `questions/${idOf(created)}/ai-answer/`) : async () => created;
      },
    },
    direct('answer analysis', 10_000, (text) => call('POST', `questions/${question}/analyze-answer/`, { answer: text })),
    direct('practice answer', 10_000, (text) => call('POST', `questions/${question}/practice/`, { answer: text })),
    {
      name: 'question generation',
      limit: 20_000,
      prepare: async (text) => {
        const created = await call('POST', 'jobs/', { title: '前端工程师', jd_text: text });
        return created.status === 200
          ? () => call('POST', 'questions/generate/', { job: idOf(created), category: 'predicted', count: 5 })
          : async () => created;
      },
    },
    {
      name: 'interview turn',
      limit: 10_000,
      prepare: async (text) => {
        const id = await interview();
        return () => call('POST', `interviews/${id}/reply/`, { answer: text });
      },
    },
    {
      name: 'interview review',
      limit: 1_000_000,
      // The review reads what the service heard, so the text goes in as answers, each as long as a reply takes.
      prepare: async (text) => {
        const id = await interview();
        for (const answer of ['', ...chunks(text, 10_000)]) await ready(call('POST', `interviews/${id}/reply/`, { answer }));
        return () => call('POST', `interviews/${id}/finish/`, {});
      },
    },
    direct('feedback', 2_000, (text) => call('POST', 'feedbacks/', { content: text })),
  ];
}

export interface Timed {
  answer: Answer;
  /** Milliseconds until the answer came. */
  ms: number;
  /**
   * Milliseconds of processor time this process spent meanwhile, for a service started in it: unlike the
   * time until the answer, it hardly moves with what else the machine runs.
   */
  cpuMs: number;
}

/** Collects garbage first where the process allows it, so one run does not pay for an earlier one's. */
export async function timed(route: TextRoute, text: string): Promise<Timed> {
  const send = await route.prepare(text);
  (globalThis as { gc?: () => void }).gc?.();
  const cpu = process.cpuUsage();
  const start = performance.now();
  const answer = await send();
  const ms = performance.now() - start;
  const { user, system } = process.cpuUsage(cpu);
  return { answer, ms, cpuMs: (user + system) / 1000 };
}
