/** The service reports a used-up quota with a message containing this. */
const USED_UP = '已用完';

export function isQuotaUsedUp(message: string): boolean {
  return message.includes(USED_UP);
}

export const QUOTA_DIALOG_TITLE = '当前权益已用完';
export const QUOTA_DIALOG_TEXT = '本次面试已暂停，不会自动结束。购买权益后可以继续，或手动结束并生成复盘。';
