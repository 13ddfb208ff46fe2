// The words that mark a result of the built-in rules, for the page and for the review's exports.
export const ENGINE_MARK_TEXT = '离线估算';
export const ENGINE_MARK_TIP = '未接入 AI 模型，结果由内置规则估算';
