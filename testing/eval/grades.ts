// The grades an interviewer gives an answer or a whole interview, ordered by tier: a higher tier is a
// better answer; grades on one tier are not ordered against each other.

export type AnswerGrade = 'strong' | 'adequate' | 'vague' | 'keywords' | 'offTopic' | 'nonAnswer';

export const ANSWER_GRADES: readonly AnswerGrade[] = ['strong', 'adequate', 'vague', 'keywords', 'offTopic', 'nonAnswer'];

export const ANSWER_TIER: Record<AnswerGrade, number> = {
  strong: 4,
  adequate: 3,
  // Both fail to show what the candidate did: one in sentences without substance, one without sentences.
  vague: 2,
  keywords: 2,
  // Neither answers the question asked.
  offTopic: 1,
  nonAnswer: 1,
};

export type InterviewGrade = 'strong' | 'mixed' | 'vague' | 'keywords' | 'repeat' | 'offTopic' | 'nonAnswer';

export const INTERVIEW_TIER: Record<InterviewGrade, number> = {
  strong: 4,
  mixed: 3,
  vague: 2,
  keywords: 1,
  // One story told to every question answers one of them.
  repeat: 1,
  offTopic: 1,
  nonAnswer: 0,
};

export const GRADE_LABEL: Record<AnswerGrade | InterviewGrade, string> = {
  strong: '扎实',
  adequate: '合格',
  vague: '空泛',
  keywords: '关键词堆砌',
  offTopic: '答非所问',
  nonAnswer: '未作答',
  mixed: '参差',
  repeat: '同一答案',
};

/** The score a grade must stay within on the built-in engine; grades without a bound are only ordered. */
export interface Band {
  min?: number;
  max?: number;
}

export const ANSWER_BANDS: Partial<Record<AnswerGrade, Band>> = {
  strong: { min: 70 },
  keywords: { max: 50 },
  offTopic: { max: 40 },
  nonAnswer: { max: 30 },
};

export const INTERVIEW_BANDS: Partial<Record<InterviewGrade, Band>> = {
  strong: { min: 70 },
  keywords: { max: 50 },
  offTopic: { max: 40 },
  nonAnswer: { max: 30 },
};

/** No dimension of an interview of non-answers may rise above this. */
export const NON_ANSWER_DIMENSION_MAX = 40;

export const AGREEMENT_TARGET = 0.9;
