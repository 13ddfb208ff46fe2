// What the model interviewer reads of the conversation: the newest turns as they were said and the
// older ones summarised line by line, so the prompt stays within a budget however long the interview
// runs, and the questions already asked stay in view and are not asked again.
import type { ConversationMessage } from '../../../../contract/records/index.ts';
import { excerpt } from '../rules/text.ts';

/** Messages at the end of the conversation that are read as they were said. */
const RECENT_MESSAGES = 6;
/** The longest a recent message is read. */
const MESSAGE_CHARS = 800;
/** Summary lines of older exchanges kept, the newest ones: enough for the longest planned interview. */
const SUMMARY_LINES = 20;

/** Short replies that say the candidate cannot or will not answer. */
const NON_ANSWER = /不知道|不清楚|不了解|不太会|不会|不懂|没做过|没有做过|没接触过|没用过|不记得|记不清|忘了|想不起来|答不上来|说不上来|跳过|不好说|^没有了?$|^还行吧?$|^pass$/i;

/** Whether an answer is a "don't know" (or no answer at all): a cue to move on rather than press. */
export function isNonAnswer(answer: string): boolean {
  const plain = answer.replace(/[\s\p{P}\p{S}]+/gu, '');
  return plain === '' || (plain.length <= 20 && NON_ANSWER.test(plain));
}

const speaker = (role: string) => (role === 'assistant' ? '面试官' : '候选人');

const said = (message: ConversationMessage): string => {
  const text = message.content.trim();
  return `${speaker(message.role)}：${text.length > MESSAGE_CHARS ? `${text.slice(0, MESSAGE_CHARS)}……（后略）` : text}`;
};

/** One line per older exchange: the question and the gist of the answer. */
function summaryLines(messages: ConversationMessage[]): string[] {
  const result: string[] = [];
  for (let index = 0; index < messages.length; index += 1) {
    if (messages[index].role !== 'assistant') continue;
    const question = messages[index].content;
    const answers = [];
    while (messages[index + 1]?.role === 'user') answers.push(messages[(index += 1)].content);
    const answer = answers.join(' ');
    const gist = answers.length === 0 ? '（未作答）' : isNonAnswer(answer) ? `（表示答不上来：“${excerpt(answer, 20)}”）` : `“${excerpt(answer, 40)}”`;
    result.push(`- 面试官：${excerpt(question, 50)}｜候选人：${gist}`);
  }
  return result;
}

/** The conversation as the interviewer reads it, within its budget. */
export function conversationWithin(messages: ConversationMessage[]): string {
  if (messages.length === 0) return '（面试尚未开始）';
  // The recent part starts with a question, so no answer is read without the question it replied to.
  let start = Math.max(0, messages.length - RECENT_MESSAGES);
  while (start > 0 && messages[start].role !== 'assistant') start -= 1;
  const recent = messages.slice(start).map(said).join('\n\n');
  if (start === 0) return recent;
  const lines = summaryLines(messages.slice(0, start));
  const kept = lines.slice(-SUMMARY_LINES);
  return [
    '更早的问答（摘要，这些问题已经问过，不要重复）：',
    ...(kept.length < lines.length ? [`- （更早的 ${lines.length - kept.length} 轮从略）`] : []),
    ...kept,
    '',
    '最近的对话：',
    recent,
  ].join('\n');
}
