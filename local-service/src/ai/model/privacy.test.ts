import { describe, expect, it } from 'vitest';
import { MASKING_TEXTS } from '../../../../testing/maskingTexts.ts';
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

  it.each([
    ['full-width hyphens', '手机 138－1234－5678。', '手机 [手机号1]。'],
    ['dashes and no-break spaces', '138—1234—5678 或 139\u00a01234\u00a05678', '[手机号1] 或 [手机号2]'],
    ['full-width digits and country code', '电话：＋８６ １３８１２３４５６７８，', '电话：[手机号1]，'],
    ['a label written right before the number', 'TEL13812345678 / Mobile:13912345678 / wx13712345678', 'TEL[手机号1] / Mobile:[手机号2] / wx[手机号3]'],
    ['a full-width at sign and full stop', '邮箱 zhang＠qq．com', '邮箱 [邮箱1]'],
    ['a full-width address', 'Ｚｈａｎｇ＠ｅｘａｍｐｌｅ．ｃｏｍ', '[邮箱1]'],
    ['an ID card number in groups', '身份证 110105 19491231 002X，1101-0519-4912-3100-2X', '身份证 [身份证号1]，[身份证号1]'],
    ['an ID card number in full-width digits', '１１０１０５１９４９１２３１００２Ｘ', '[身份证号1]'],
    ['a mobile number followed by other words', '13800138000 微信同号，13900139000 wechat', '[手机号1] 微信同号，[手机号2] wechat'],
  ])('masks %s', (_case, text, masked) => {
    expect(new Redactor().mask(text)).toBe(masked);
  });

  it.each([
    ['revenue in yuan', '营收 13000000000 元'],
    ['an amount after a currency sign', '融资 ¥13800000000，￥13900000000'],
    ['an amount before a unit', '规模 13800000000万，增长 13900000000%'],
    ['a figure named before it', '收入：13700000000；市值约 13600000000'],
    ['part of a decimal figure', '13800138000.5 与 0.13900139000'],
    ['an order code with letters before it', 'ORDER13812345678'],
  ])('leaves %s alone', (_case, text) => {
    expect(new Redactor().mask(text)).toBe(text);
  });

  it('gives a value one placeholder however it is written', () => {
    const redactor = new Redactor();
    expect(redactor.mask('13812345678 / 138-1234-5678 / １３８ １２３４ ５６７８ / +86 13812345678')).toBe('[手机号1] / [手机号1] / [手机号1] / [手机号1]');
    expect(redactor.mask('11010519491231002X 与 110105 19491231 002x')).toBe('[身份证号1] 与 [身份证号1]');
    expect(redactor.mask('Li@Example.com 和 li@example.com，另一号 13912345678')).toBe('[邮箱1] 和 [邮箱1]，另一号 [手机号2]');
  });

  it('restores placeholders the model wrote loosely, and keeps the text around them as written', () => {
    const redactor = new Redactor();
    redactor.mask('电话 138－1234－5678，邮箱 li@example.com，身份证 11010519491231002X');
    expect(redactor.restore({
      full: '请拨打［手机号1］，谢谢。',
      spaced: '[手机号 1] / [ 邮箱1 ] / [身份证1]',
      other: '【手机号码1】 〔邮箱地址1〕 [身份证号码1]',
      unknown: '[手机号9] [手机号 2] [邮箱]',
    })).toEqual({
      full: '请拨打138-1234-5678，谢谢。',
      spaced: '138-1234-5678 / li@example.com / 11010519491231002X',
      other: '138-1234-5678 li@example.com 11010519491231002X',
      unknown: '[手机号9] [手机号 2] [邮箱]',
    });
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

describe('personal data masking on hostile input', () => {

  it.each(MASKING_TEXTS)('masks and restores %s in time that grows linearly', (_case, make) => {
    const redactor = new Redactor();
    redactor.mask('13812345678');
    const texts = [make(100_000), make(200_000)];
    expect(texts.map((text) => text.length)).toEqual([100_000, 200_000]);
    const timeOf = (text: string) => {
      const start = performance.now();
      for (let run = 0; run < 3; run += 1) redactor.restore(redactor.mask(text));
      return (performance.now() - start) / 3;
    };
    // The fastest of rounds taken in turn, so a pause of this shared machine counts for neither length.
    let fastest = [Infinity, Infinity];
    for (let round = 0; round < 5; round += 1) fastest = fastest.map((best, index) => Math.min(best, timeOf(texts[index])));
    expect(fastest[1]).toBeLessThan(1000);
    // Slack of 20 ms: at this scale the collector and the caches weigh as much as the work.
    expect(fastest[1]).toBeLessThanOrEqual(2.5 * fastest[0] + 20);
  }, 20_000);
});
