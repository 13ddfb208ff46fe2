import { describe, expect, it } from 'vitest';
import { recognizeExperience, recognizeSalary } from './jd.ts';

describe('JD recognition onto the option texts', () => {
  it.each([
    ['薪资：20-30K', '20–30K'],
    ['月薪 15k~20k', '15–20K'],
    ['1.5万-2万/月', '15–20K'],
    ['15-25K·14薪', '15-25K·14薪'],
    ['8-9K', '10K以下'],
    ['60-80K', '50K以上'],
    ['薪资面议', '薪资面议'],
    ['待遇优厚', ''],
  ])('salary %s → %s', (text, expected) => {
    expect(recognizeSalary(text)).toBe(expected);
  });

  it.each([
    ['经验不限', '经验不限'],
    ['2025届应届毕业生', '应届生'],
    ['3-5年相关经验', '3–5年'],
    ['2-4年经验', '2-4年'],
    ['10年以上管理经验', '10年以上'],
    ['3年以上开发经验', '3年以上'],
    ['本科学历', ''],
  ])('experience %s → %s', (text, expected) => {
    expect(recognizeExperience(text)).toBe(expected);
  });
});
