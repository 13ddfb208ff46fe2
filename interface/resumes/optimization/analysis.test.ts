import { afterEach, describe, expect, it, vi } from 'vitest';
import type { ResumeRecord } from '../../../contract/records/resumes';
import { analyseResume, type AnalysisContext } from './analysis';

const SEVEN_ITEMS = {
  name: '张三', mobile: '13800000000', email: 'a@b.cn', gender: '男',
  birthdate: '1999-01-01', target_title: '前端', intended_city: '上海',
};

function context(current: ResumeRecord | null, answers: boolean[]) {
  const questions: string[] = [];
  const busy: boolean[] = [];
  const ctx: AnalysisContext = {
    current,
    askConfirm: async (question) => {
      questions.push(question);
      return answers.shift() ?? false;
    },
    openEditor: vi.fn(),
    setBusy: (value) => busy.push(value),
    showReport: vi.fn(),
    reload: vi.fn(async () => {}),
    fail: vi.fn(),
  };
  return { ctx, questions, busy };
}

describe('analyseResume gates', () => {
  const fetchSpy = vi.spyOn(globalThis, 'fetch');
  afterEach(() => fetchSpy.mockClear());

  it('without a resume asks about 0% and sends nothing even when confirmed', async () => {
    const { ctx, questions, busy } = context(null, [true]);
    await analyseResume(ctx);
    expect(questions).toEqual(['当前在线简历完成度为 0%，低于 20% 暂时无法分析。是否立即前往在线编辑简历？']);
    expect(ctx.openEditor).toHaveBeenCalledOnce();
    expect(busy).toEqual([]);
    expect(fetchSpy).not.toHaveBeenCalled();
  });

  it('a thin resume declined stays where it is', async () => {
    const { ctx, questions } = context({ id: 1, parsed_data: { name: '张三', mobile: '138' } }, [false]);
    await analyseResume(ctx);
    expect(questions).toEqual(['当前在线简历完成度为 13%，低于 20% 暂时无法分析。是否立即前往在线编辑简历？']);
    expect(ctx.openEditor).not.toHaveBeenCalled();
    expect(fetchSpy).not.toHaveBeenCalled();
  });

  it('completeness 44 asks the second question and stops when declined', async () => {
    const { ctx, questions, busy } = context({ id: 1, parsed_data: SEVEN_ITEMS }, [false]);
    await analyseResume(ctx);
    expect(questions).toEqual(['当前在线简历完成度仅 44%，分析结果可能不准确，是否继续？']);
    expect(busy).toEqual([]);
    expect(fetchSpy).not.toHaveBeenCalled();
  });

  it('completeness 50 asks nothing and goes on to the service', async () => {
    const { ctx, questions, busy } = context({ id: 1, parsed_data: { ...SEVEN_ITEMS, summary: '总结' } }, []);
    await analyseResume(ctx);
    expect(questions).toEqual([]);
    expect(busy).toEqual([true, false]);
    // Signed out in this test, so the request layer refuses before sending.
    expect(ctx.fail).toHaveBeenCalledWith('登录状态已过期，请重新登录');
  });
});
