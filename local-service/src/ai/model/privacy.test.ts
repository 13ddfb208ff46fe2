import { describe, expect, it } from 'vitest';
import { Redactor } from './privacy.ts';

describe('personal data kept from the model', () => {
  it.each([
    ['a mobile number', '电话：13800138000，欢迎联系', '电话：[手机号1]，欢迎联系'],
    ['a mobile number written in groups', '手机 138-0013-8000 或 139 1234 5678', '手机 [手机号1] 或 [手机号2]'],
    ['a mobile number with the country code', '+86 13800138000 / 008613900139000', '[手机号1] / [手机号2]'],
    ['the same number twice', '13800138000 与 13800138000', '[手机号1] 与 [手机号1]'],
    ['an ID card number', '身份证 11010519491231002X 有效', '身份证 [身份证号1] 有效'],
    ['an ID card number ending in a digit', '证件号码:440524188001010014', '证件号码:[身份证号1]'],
    ['an e-mail address', '邮箱 zhang.san+job@mail.example.com.cn。', '邮箱 [邮箱1]。'],
    ['an address made of a mobile number', '13800138000@163.com', '[邮箱1]'],
    ['all three in one pdf.js line', '张三 13800138000 zhangsan@qq.com 110105194912310021 求职意向 前端', '张三 [手机号1] [邮箱1] [身份证号1] 求职意向 前端'],
    ['numbers that only look alike', '营收 12800000000 元，订单号 2023138001380001，电话区号 010-12345678', '营收 12800000000 元，订单号 2023138001380001，电话区号 010-12345678'],
    ['a mobile number inside a longer number', '编号 913800138000123', '编号 913800138000123'],
    ['a date that is no ID card', '2019.09-2023.06 北京大学 计算机 本科', '2019.09-2023.06 北京大学 计算机 本科'],
  ])('masks %s', (_case, text, masked) => {
    expect(new Redactor().mask(text)).toBe(masked);
  });

  it('numbers placeholders across the texts of one request and puts the originals back in a nested answer', () => {
    const redactor = new Redactor();
    expect(redactor.mask('李四 13900139000')).toBe('李四 [手机号1]');
    expect(redactor.mask('备用 13700137000，主号 13900139000，邮箱 li@example.com')).toBe('备用 [手机号2]，主号 [手机号1]，邮箱 [邮箱1]');
    const answer = {
      mobile: '[手机号1]',
      email: '[邮箱1]',
      work: [{ content: '联系人电话 [手机号2]；未知的 [手机号9] 保持原样' }],
      score: 80,
      empty: null,
    };
    expect(redactor.restore(answer)).toEqual({
      mobile: '13900139000',
      email: 'li@example.com',
      work: [{ content: '联系人电话 13700137000；未知的 [手机号9] 保持原样' }],
      score: 80,
      empty: null,
    });
  });
});
