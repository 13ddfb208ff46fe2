// Question generation, model answers, answer analysis and smart answers by the model.
import { z } from 'zod';
import type {
  AnswerAnalysis,
  ConversationMessage,
  JobRecord,
  QuestionCategory,
  QuestionRecord,
  StoredProfile,
} from '../../../../contract/records.ts';
import { isFailure, type Failure } from '../../http/result.ts';
import type { AiCall } from '../call.ts';
import type { GeneratedQuestion } from '../questions.ts';
import { clamp } from '../text.ts';
import { unrecognised, type ModelClient } from './client.ts';
import { block, jobData, profileData, systemPrompt, userMessage } from './prompt.ts';

const nonBlank = z.string().refine((text) => text.trim() !== '');
const texts = (list: string[], limit: number): string[] => list.map((item) => item.trim()).filter(Boolean).slice(0, limit);

/** Existing questions shown to the model so it does not repeat them; the newest ones matter most. */
const EXISTING_SHOWN = 60;

const CATEGORY_TASKS: Record<QuestionCategory, string> = {
  predicted: '预测题：根据岗位职责和任职要求，预测这个岗位的面试官最可能问的问题，紧扣 JD 的具体内容。',
  frequent: '高频题：各类岗位面试中常见的通用问题（自我介绍、求职动机、优缺点、职业规划、团队协作、抗压等），结合这个岗位的情境来问。',
  professional: '专业题：考察这个岗位所需专业知识、技能和方法的问题，有一定深度，可以追问原理、取舍和实践。',
};

const questionsSchema = z.object({
  questions: z.array(z.object({ content: nonBlank, importance: z.number(), answer_guide: z.string() })),
});

const questionsOperation = (category: QuestionCategory, count: number) => ({
  name: 'interview_questions',
  schema: questionsSchema,
  system: systemPrompt('资深面试官', [
    `为用户的目标岗位出 ${count} 道面试题。`,
    CATEGORY_TASKS[category],
    '不要与“已有题目”重复或只换个说法。',
    'content：题目本身，一句话，以问号结尾。',
    'importance：重要程度，1 普通、2 重要、3 非常重要。',
    'answer_guide：参考思路，Markdown，先写一行“**考察点**：……”，再写“**回答思路**：”和 2～4 个编号步骤。',
  ]),
});

export async function generateQuestions(
  client: ModelClient,
  job: JobRecord,
  category: QuestionCategory,
  count: number,
  existing: Set<string>,
  call: AiCall,
): Promise<GeneratedQuestion[] | Failure> {
  const shown = [...existing].slice(-EXISTING_SHOWN);
  const answer = await client.ask(
    questionsOperation(category, count),
    userMessage([block('岗位', jobData(job)), block('已有题目', shown.length ? shown.join('\n') : '（无）')]),
    call,
  );
  if (isFailure(answer)) return answer;
  const seen = new Set(existing);
  const picked: GeneratedQuestion[] = [];
  for (const question of answer.questions) {
    const content = question.content.trim();
    if (picked.length === count || seen.has(content)) continue;
    seen.add(content);
    picked.push({ category, importance: clamp(question.importance, 1, 3), content, answer_guide: question.answer_guide.trim() });
  }
  return picked.length ? picked : unrecognised;
}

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
