// Model answers, answer analysis and smart answers by the model.
import { z } from 'zod';
import type { AnswerAnalysis, ConversationMessage, JobRecord, QuestionRecord, StoredProfile } from '../../../../contract/records/index.ts';
import { isFailure, type Failure } from '../../http/result.ts';
import type { AiCall } from '../call.ts';
import { clamp } from '../rules/text.ts';
import type { ModelClient } from './client.ts';
import { nonBlank, texts } from './fields.ts';
import { block, jobData, profileData, systemPrompt, userMessage } from './prompt.ts';

const answerSchema = z.object({ answer: nonBlank });

const modelAnswerOperation = {
  name: 'model_answer',
  schema: answerSchema,
  system: systemPrompt('面试辅导老师', [
    '为一道面试题写一份参考回答，供候选人练习。',
    '结合岗位要求和候选人简历中的真实经历来答；简历中没有合适经历时，给出回答框架并提示候选人用自己的经历填充，不要编造经历。',
    'answer：Markdown，先用一行小标题点明回答结构，再分点展开，最后一行给出表达上的提醒；300～600 字。',
  ]),
};

export async function modelAnswer(
  client: ModelClient,
  question: QuestionRecord,
  job: JobRecord | null,
  profile: StoredProfile | null,
  call: AiCall,
): Promise<string | Failure> {
  const answer = await client.ask(
    modelAnswerOperation,
    userMessage([block('面试题', question.content), block('岗位', jobData(job)), block('简历', profileData(profile))]),
    call,
  );
  return isFailure(answer) ? answer : answer.answer.trim();
}

const analysisSchema = z.object({
  score: z.number(),
  summary: z.string(),
  strengths: z.array(z.string()),
  suggestions: z.array(z.string()),
  improved_answer: z.string(),
});

const analyzeOperation = {
  name: 'answer_analysis',
  schema: analysisSchema,
  system: systemPrompt('面试辅导老师', [
    '点评候选人对一道面试题的回答：是否切题、结构是否清楚、有没有具体事例和量化结果、是否贴合岗位要求。',
    'score：0～100 的整数评分。summary：一两句总体评价。',
    'strengths：回答的优点，引用回答中的原话说明，1～4 条；suggestions：具体的改进建议，1～5 条。',
    'improved_answer：在候选人回答的基础上改写的更好版本，Markdown，保留其真实经历，不要编造数据。',
  ]),
};

export async function analyzeAnswer(
  client: ModelClient,
  question: QuestionRecord,
  answerText: string,
  job: JobRecord | null,
  call: AiCall,
): Promise<AnswerAnalysis | Failure> {
  const answer = await client.ask(
    analyzeOperation,
    userMessage([block('面试题', question.content), block('候选人的回答', answerText), block('岗位', jobData(job))]),
    call,
  );
  if (isFailure(answer)) return answer;
  return {
    score: clamp(answer.score),
    summary: answer.summary.trim(),
    strengths: texts(answer.strengths, 6),
    suggestions: texts(answer.suggestions, 6),
    improved_answer: answer.improved_answer.trim(),
  };
}

const smartAnswerOperation = {
  name: 'smart_answer',
  schema: answerSchema,
  system: systemPrompt('求职面试顾问', [
    '回答候选人关于目标岗位的问题（如何回答某道面试题、如何准备、如何介绍某段经历等）。',
    '结合岗位 JD 和候选人的简历给出具体、可直接使用的建议；“之前的对话”是本次咨询的上文，候选人说“继续”“展开”等时接着上文回答。',
    'answer：Markdown，条理清楚，300～800 字。',
  ]),
};

const conversationText = (history: ConversationMessage[]): string =>
  history.length ? history.map((message) => `${message.role === 'assistant' ? '顾问' : '候选人'}：${message.content}`).join('\n\n') : '（无）';

export async function smartAnswer(
  client: ModelClient,
  input: { job: JobRecord; profile: StoredProfile | null; question: string; history: ConversationMessage[] },
  call: AiCall,
): Promise<string | Failure> {
  const answer = await client.ask(
    smartAnswerOperation,
    userMessage([
      block('岗位', jobData(input.job)),
      block('简历', profileData(input.profile)),
      block('之前的对话', conversationText(input.history)),
      block('候选人的问题', input.question),
    ]),
    call,
  );
  return isFailure(answer) ? answer : answer.answer.trim();
}
