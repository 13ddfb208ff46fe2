import { describe, expect, it } from 'vitest';
import { deviceCheckMissingText, modeInfo, preparationLines } from './modes';

describe('mode texts', () => {
  it('asks per form and names the missing check', () => {
    expect(modeInfo('text').startQuestion).toBe('对话面试已准备好，确定正式开始吗？');
    expect(deviceCheckMissingText('video')).toBe('请先完成摄像头、麦克风与扬声器检测');
    expect(deviceCheckMissingText('voice')).toBe('请先完成麦克风与扬声器检测');
    expect(preparationLines('video')[1]).toBe('保持光线充足、摄像头平视，确认环境安静');
    expect(preparationLines('text')[1]).toBe('建议佩戴耳机，在安静环境中完成面试');
  });
});
