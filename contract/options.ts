// Option lists of the job editor. The option text is also the stored value; ranges use the en dash.
export const SALARY_OPTIONS = ['薪资面议', '10K以下', '10–15K', '15–20K', '20–30K', '30–50K', '50K以上'] as const;

export const EXPERIENCE_OPTIONS = ['经验不限', '应届生', '1年以内', '1–3年', '3–5年', '5–10年', '10年以上'] as const;

export const SALARY_PLACEHOLDER = '请选择薪资范围';
export const EXPERIENCE_PLACEHOLDER = '请选择经验要求';
