// Writes from several signed-in clients that keep a ledger of what the service answered as stored.
import { SMS_CODE } from './service.ts';

export interface Acknowledged {
  token: string;
  kind: 'job' | 'question';
  id: number;
  marker: string;
}

// Long enough that a torn write would show as a cut text.
const jdText = (marker: string) => `职位描述 ${marker}\n${'负责前端开发，'.repeat(60)}`;
const questionText = (marker: string) => `题目 ${marker}：${'请说明你的做法，'.repeat(30)}`;

interface Envelope {
  code: number;
  data: { id?: number; token?: { access: string } } | null;
}

async function post(base: string, route: string, body: unknown, token?: string): Promise<Envelope> {
  const headers: Record<string, string> = { 'Content-Type': 'application/json' };
  if (token) headers.Authorization = `JWT ${token}`;
  const response = await fetch(`${base}/api/app/${route}`, { method: 'POST', headers, body: JSON.stringify(body) });
  return (await response.json()) as Envelope;
}

export async function signIn(base: string, mobile: string): Promise<string> {
  const answer = await post(base, 'phone_login/', { mobile, sms_code: SMS_CODE });
  if (answer.code !== 2000 || !answer.data?.token) throw new Error(`sign-in of ${mobile} failed`);
  return answer.data.token.access;
}

/**
 * Each client writes jobs and questions one after another until a request fails (the service is
 * gone). Only writes answered with success enter the ledger.
 */
export async function writeUntilGone(base: string, tokens: string[], ledger: Acknowledged[]): Promise<void> {
  await Promise.all(
    tokens.map(async (token, client) => {
      for (let n = 0; ; n += 1) {
        const marker = `c${client}-w${n}`;
        const kind = n % 2 === 0 ? 'job' : 'question';
        const body = kind === 'job' ? { title: `岗位 ${marker}`, jd_text: jdText(marker) } : { content: questionText(marker) };
        let answer: Envelope;
        try {
          answer = await post(base, kind === 'job' ? 'jobs/' : 'questions/', body, token);
        } catch {
          return;
        }
        if (answer.code !== 2000 || typeof answer.data?.id !== 'number') throw new Error(`write answered ${answer.code}`);
        ledger.push({ token, kind, id: answer.data.id, marker });
      }
    }),
  );
}

/** The acknowledged writes the service no longer has, whole and unchanged. */
export async function missingWrites(base: string, ledger: Acknowledged[]): Promise<Acknowledged[]> {
  const stored = new Map<string, Set<string>>();
  for (const token of new Set(ledger.map((write) => write.token))) {
    for (const kind of ['job', 'question'] as const) {
      const response = await fetch(`${base}/api/app/${kind === 'job' ? 'jobs' : 'questions'}/`, { headers: { Authorization: `JWT ${token}` } });
      const answer = (await response.json()) as { code: number; data: Array<Record<string, unknown>> };
      if (answer.code !== 2000) throw new Error(`list answered ${answer.code}`);
      stored.set(`${token}:${kind}`, new Set(answer.data.map((row) => `${row.id}:${kind === 'job' ? `${row.title}|${row.jd_text}` : row.content}`)));
    }
  }
  return ledger.filter((write) => {
    const text = write.kind === 'job' ? `岗位 ${write.marker}|${jdText(write.marker)}` : questionText(write.marker);
    return !stored.get(`${write.token}:${write.kind}`)!.has(`${write.id}:${text}`);
  });
}
