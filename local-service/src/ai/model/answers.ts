// Model answers, answer analysis and smart answers by the model.
import { z } from 'zod';
import type { AnswerAnalysis, ConversationMessage, JobRecord, QuestionRecord, StoredProfile } from '../../../../contract/records/index.ts';
import { isFailure, type Failure } from '../../http/result.ts';
import type { AiCall } from '../call.ts';
import { clamp } from '../rules/text.ts';
import type { ModelClient } from './client.ts';
import { nonBlank, texts } from './fields.ts';
import { block, jobData, profileData, quotedNotSaid, systemPrompt, userMessage } from './prompt.ts';
import { quoteChecker } from './quotes.ts';
import { answerRubric } from './rubric.ts';

const answerSchema = z.object({ answer: nonBlank });

const modelAnswerOperation = {
  name: 'model_answer',
  schema: answerSchema,
  maxTokens: 2000,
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

const band = z.object({ score: z.number(), evidence: z.string() });

const analysisSchema = z.object({
  // The sides come first, so that each is judged before the verdict is written.
  rubric: z.object({ relevance: band, structure: band, specifics: band, reflection: band }),
  summary: z.string(),
  strengths: z.array(z.string()),
  suggestions: z.array(z.string()),
  improved_answer: z.string(),
});

type Analysis = z.infer<typeof analysisSchema>;

const ANALYSIS_TASK = systemPrompt('面试辅导老师', [
  '点评候选人对一道面试题的回答。先逐项打分，再写点评。',
  ...answerRubric(),
  'rubric：relevance、structure、specifics、reflection 各给 score（0～100 的整数）和 evidence（一句话依据，引用回答原话）。总分由各项平均得出，不需要另给。',
  'summary：一两句总体评价，说清分数高低的主要原因。',
  'strengths：回答中真实存在的优点，每条用“”引用回答中的原话，0～4 条；回答没有可取之处时留空列表，不要硬凑。',
  'suggestions：具体的改进建议，1～5 条，指出缺了什么、怎么补。',
  'improved_answer：在候选人回答的基础上改写的更好版本，Markdown，保留其真实经历，不要编造经历和数据，需要数字的地方用“X”占位；候选人没有作答（如“不知道”）时不要改写这句话，而是给出这道题的回答框架，提示用自己的真实经历填写。',
  '用“”括起来的只能是回答里原样出现过的话；其他词语不要加引号。',
]);

/** Answer analysis whose quotes must come from the question or the answer. */
const analyzeOperation = (said: string) => ({
  name: 'answer_analysis',
  schema: analysisSchema,
  maxTokens: 2500,
  system: ANALYSIS_TASK,
  check: (answer: Analysis, mask: (text: string) => string) => {
    const unfounded = quoteChecker(mask(said));
    const keep = (text: string) => unfounded(text).length === 0;
    const invented = [answer.summary, ...answer.strengths, ...answer.suggestions].flatMap(unfounded);
    return {
      problems: invented.length ? [quotedNotSaid(invented, '回答')] : [],
      mended: {
        ...answer,
        summary: keep(answer.summary) ? answer.summary : '',
        strengths: answer.strengths.filter(keep),
        suggestions: answer.suggestions.filter(keep),
      },
    };
  },
});

/** The verdict of the rubric: the mean of its sides. */
const rubricScore = (rubric: Analysis['rubric']): number => {
  const sides = Object.values(rubric);
  return clamp(sides.reduce((sum, side) => sum + clamp(side.score), 0) / sides.length);
};

export async function analyzeAnswer(
  client: ModelClient,
  question: QuestionRecord,
  answerText: string,
  job: JobRecord | null,
  call: AiCall,
): Promise<AnswerAnalysis | Failure> {
  const answer = await client.ask(
    analyzeOperation(`${question.content}\n${answerText}`),
    userMessage([block('面试题', question.content), block('候选人的回答', answerText), block('岗位', jobData(job))]),
    call,
  );
  if (isFailure(answer)) return answer;
  return {
    score: rubricScore(answer.rubric),
    summary: answer.summary.trim(),
    strengths: texts(answer.strengths, 6),
    suggestions: texts(answer.suggestions, 6),
    improved_answer: answer.improved_answer.trim(),
  };
}

const smartAnswerOperation = {
  name: 'smart_answer',
  schema: answerSchema,
  maxTokens: 2500,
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
