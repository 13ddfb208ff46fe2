// Interview questions for a job by the model.
import { z } from 'zod';
import type { JobRecord, QuestionCategory } from '../../../../contract/records/index.ts';
import { isFailure, type Failure } from '../../http/result.ts';
import type { AiCall } from '../call.ts';
import type { GeneratedQuestion } from '../provider.ts';
import { clamp } from '../rules/text.ts';
import { unrecognised, type ModelClient } from './client.ts';
import { nonBlank } from './fields.ts';
import { block, jobData, systemPrompt, userMessage } from './prompt.ts';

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
  // A question with its guide takes about 250 tokens.
  maxTokens: 800 + count * 300,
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
