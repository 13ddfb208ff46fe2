import type { InterviewType } from '../../contract/records/interviews';

export type InterviewMode = InterviewType;

export interface ModeInfo {
  mode: InterviewMode;
  title: string;
  text: string;
  /** Word of the room's header: "{word}模拟面试进行中". */
  word: string;
  startQuestion: string;
}

export const MODES: readonly ModeInfo[] = [
  { mode: 'voice', title: '语音面试', text: '按住说话，AI 语音提问', word: '语音', startQuestion: '语音面试已准备好，确定正式开始吗？' },
  { mode: 'video', title: '视频面试', text: '开启摄像头，模拟真实状态', word: '视频', startQuestion: '视频面试已准备好，确定正式开始吗？' },
  { mode: 'text', title: '对话面试', text: '文字输入，适合安静练习', word: '对话', startQuestion: '对话面试已准备好，确定正式开始吗？' },
];

export function modeInfo(mode: InterviewMode): ModeInfo {
  return MODES.find((info) => info.mode === mode) ?? MODES[0];
}

export const isSpoken = (mode: InterviewMode): boolean => mode !== 'text';

/** Banner for a spoken interview started before its device check passed. */
export function deviceCheckMissingText(mode: InterviewMode): string {
  return mode === 'video' ? '请先完成摄像头、麦克风与扬声器检测' : '请先完成麦克风与扬声器检测';
}

export function preparationLines(mode: InterviewMode): string[] {
  return [
    '选择与你目标一致的真实岗位，并提前熟悉岗位 JD',
    mode === 'video' ? '保持光线充足、摄像头平视，确认环境安静' : '建议佩戴耳机，在安静环境中完成面试',
    '回答请基于真实经历，尽量采用情境、行动、结果的结构表达',
  ];
}
