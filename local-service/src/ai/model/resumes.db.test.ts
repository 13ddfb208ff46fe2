import { afterAll, beforeAll, beforeEach, describe, expect, it } from 'vitest';
import type { OptimizeProfileAnswer } from '../../../../contract/records/resumes.ts';
import { chatReply, startModelServer, type ModelServer } from '../../../../testing/modelServer.ts';
import { startService, type TestService } from '../../../../testing/service.ts';

const SOURCE = '负责订单系统开发，接口耗时降低 30%\n参与压测';

describe('a model rewrite of a resume text', () => {
  let model: ModelServer;
  let service: TestService;
  let token: string;
  beforeAll(async () => {
    model = await startModelServer();
    service = await startService({ ai: { baseURL: model.baseURL, apiKey: 'sk-test-rewrite', model: 'qurel-test-model', jsonMode: 'json_schema' } });
    token = await service.signIn('13500000009');
  });
  beforeEach(() => model.reset());
  afterAll(async () => {
    await service.close();
    await model.close();
  });

  const PLAIN = '- 负责订单系统开发，接口耗时降低 30%。\n- 参与压测。';
  it.each<[string, string[], string, string | null]>([
    ['kept when it holds only what the text says', ['- 负责订单系统的开发，接口耗时降低 30%。\n- 参与压测。'], '- 负责订单系统的开发，接口耗时降低 30%。\n- 参与压测。', null],
    ['asked again when it adds a figure', ['- 负责订单系统开发，接口耗时降低 30%，QPS 提升 5 倍。\n- 参与压测。', PLAIN], PLAIN, '改写加入了原文没有的数字：5'],
    ['asked again when it raises the role', ['- 主导订单系统开发，接口耗时降低 30%。\n- 带领压测。', PLAIN], PLAIN, '改写把角色写高了：原文没有“主导”“带领”'],
    ['asked again when it writes advice in', ['- 负责订单系统开发，接口耗时降低 30%。\n- 参与压测（建议补充具体数据）。', PLAIN], PLAIN, '改写的文本里写了建议'],
    ['the plain rewrite of the text when asked again in vain', ['- 主导订单系统开发，耗时降低 50%。', '- 主导订单系统开发，耗时降低 50%。'],
      '- 负责订单系统开发，接口耗时降低 30%。\n- 参与压测。', '改写加入了原文没有的数字：50；改写把角色写高了：原文没有“主导”'],
  ])('%s', async (_case, replies, content, told) => {
    model.queue('/chat/completions', ...replies.map((text) => chatReply({ text })));
    const answer = await service.call<OptimizeProfileAnswer>('POST', 'resumes/optimize-profile/', { profile: { sections: [{ title: '详细内容', content: SOURCE }] } }, token);
    expect(answer.data).toEqual({ sections: [{ title: '详细内容', content }] });
    const asks = model.requestsTo('/chat/completions');
    expect(asks).toHaveLength(told ? 2 : 1);
    if (told) expect(JSON.stringify(asks[1].json)).toContain(told);
  });
});
