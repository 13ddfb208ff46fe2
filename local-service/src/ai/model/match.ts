// How well a resume fits a job, by the model.
import { z } from 'zod';
import type { JobRecord, MatchResult, StoredProfile } from '../../../../contract/records/index.ts';
import { isFailure, type Failure } from '../../http/result.ts';
import type { AiCall } from '../call.ts';
import { completeness } from '../rules/profile.ts';
import { clamp } from '../rules/text.ts';
import type { ModelClient } from './client.ts';
import { texts } from './fields.ts';
import { block, jobData, profileData, systemPrompt, userMessage } from './prompt.ts';

const insight = z.object({ score: z.number(), analysis: z.string() });

const matchSchema = z.object({
  score: z.number(),
  jd_coverage: z.number(),
  dimensions: z.object({ skills: insight, work: insight, projects: insight, education: insight, intention: insight }),
  competitiveness: insight,
  interview_risk: insight,
  optimization_impact: insight,
  summary: z.string(),
  core_keywords: z.array(z.string()),
  missing_keywords: z.array(z.string()),
  suggestions: z.array(z.string()),
});

const DIMENSION_TITLES: Array<[keyof z.infer<typeof matchSchema>['dimensions'], string]> = [
  ['skills', '专业技能'],
  ['work', '工作经验'],
  ['projects', '项目经历'],
  ['education', '教育背景'],
  ['intention', '岗位意向'],
];

const matchOperation = {
  name: 'job_match',
  maxTokens: 2500,
  schema: matchSchema,
  system: systemPrompt('资深招聘顾问', [
    '对比岗位 JD 与候选人的简历，评估两者的匹配程度。所有分数都是 0～100 的整数。',
    'score：综合匹配度。jd_coverage：JD 中的关键要求在简历中被覆盖的百分比。',
    'dimensions：skills 专业技能、work 工作经验、projects 项目经历、education 教育背景、intention 岗位意向，各给分数和一句依据简历内容的分析。',
    'competitiveness：候选人的竞争力；interview_risk：面试中可能被追问的薄弱点（分数越高风险越大）；optimization_impact：按建议修改简历后匹配度的提升空间（分数越高空间越大）。',
    'summary：一句话总结匹配结论。core_keywords：简历已覆盖的 JD 关键词；missing_keywords：JD 要求但简历缺少的关键词。',
    'suggestions：针对这个岗位修改简历的建议，2～6 条。',
  ]),
};

export async function matchJob(
  client: ModelClient,
  job: JobRecord,
  profile: StoredProfile,
  call: AiCall,
): Promise<{ score: number; result: MatchResult } | Failure> {
  const answer = await client.ask(matchOperation, userMessage([block('岗位', jobData(job)), block('简历', profileData(profile))]), call);
  if (isFailure(answer)) return answer;
  const complete = completeness(profile);
  const score = clamp(answer.score);
  const read = (item: z.infer<typeof insight>) => ({ score: clamp(item.score), analysis: item.analysis.trim() });
  return {
    score,
    result: {
      jd_coverage: clamp(answer.jd_coverage),
      dimensions: [
        ...DIMENSION_TITLES.map(([key, title]) => ({ title, ...read(answer.dimensions[key]) })),
        { title: '简历完整度', score: complete, analysis: `在线简历完成度 ${complete}%。` },
      ],
      competitiveness: read(answer.competitiveness),
      interview_risk: read(answer.interview_risk),
      optimization_impact: read(answer.optimization_impact),
      summary: answer.summary.trim(),
      core_keywords: texts(answer.core_keywords, 20),
      missing_keywords: texts(answer.missing_keywords, 20),
      suggestions: texts(answer.suggestions, 8),
    },
  };
}
