import { describe, expect, it } from 'vitest';
import { avatarLetter, displayName, feedbackReady, mobileText, profileBody, profileForm, profileSavable } from './forms';

describe('feedbackReady', () => {
  it.each([
    ['四个汉字', false],
    ['五个汉字啊', true],
    ['   四个汉字   ', false],
    ['  五个汉字啊', true],
    ['abcd', false],
    ['abcde', true],
    ['😀😀', false],
    ['😀😀x', true],
    ['好😀😀', true],
    ['\n\t 好好 \n', false],
    ['', false],
  ])('%j → %s', (text, ready) => {
    expect(feedbackReady(text)).toBe(ready);
  });
});

describe('profile form', () => {
  it('starts from the stored record with texts and the gender as text', () => {
    expect(profileForm({ mobile: '13800000000', nickname: '小王', gender: 2, email: 'a@b.cn' })).toEqual({
      nickname: '小王',
      gender: '2',
      email: 'a@b.cn',
      province: '',
      city: '',
    });
    expect(profileForm({})).toEqual({ nickname: '', gender: '0', email: '', province: '', city: '' });
  });

  it('sends the texts as typed with the gender as a number', () => {
    expect(profileBody({ nickname: ' 小王 ', gender: '1', email: '', province: '上海', city: '浦东 ' })).toEqual({
      nickname: ' 小王 ',
      gender: 1,
      email: '',
      province: '上海',
      city: '浦东 ',
    });
  });

  it('needs a nickname that is not only white space', () => {
    expect(profileSavable({ nickname: '  ', gender: '0', email: '', province: '', city: '' })).toBe(false);
    expect(profileSavable({ nickname: '王', gender: '0', email: '', province: '', city: '' })).toBe(true);
  });
});

describe('profile card texts', () => {
  it('falls back to the product and placeholder texts without a nickname or mobile', () => {
    expect([avatarLetter({}), displayName({}), mobileText({})]).toEqual(['知', '知行用户', '手机号已绑定']);
    expect([avatarLetter({ nickname: '😀王' }), displayName({ nickname: 'Ann' }), mobileText({ mobile: '13800000000' })]).toEqual(['😀', 'Ann', '13800000000']);
  });
});
