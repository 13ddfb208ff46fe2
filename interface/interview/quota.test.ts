import { describe, expect, it } from 'vitest';
import { isQuotaUsedUp } from './quota';

describe('failure rule', () => {
  it.each([
    ['面试时长已用完，请购买权益后继续', true],
    ['Token 额度已用完', true],
    ['网络连接失败', false],
    ['已用', false],
    ['', false],
  ])('%j pauses: %s', (message, paused) => expect(isQuotaUsedUp(message)).toBe(paused));
});
