// The steps of a voice interview in the real window: the device check on WebKit's mock microphone,
// the start, and a held take.
import { sleep, until, type Session } from './webdriver';

/** Opens the interview page and passes the voice device check; `whileChecking` runs while the check does. */
export async function passVoiceCheck(s: Session, whileChecking: () => Promise<void> = async () => undefined): Promise<void> {
  await until(async () => ((await s.clickButton('模拟面试', "document.querySelector('nav')")) ? true : undefined), 'the navigation', 30_000);
  await until(async () => ((await s.clickButton('检测麦克风与扬声器')) ? true : undefined), 'the device check button', 30_000);
  await whileChecking();
  await s.untilText('.voice-check', '✓  设备检测通过', 'the passed device check', 30_000);
}

/** Starts the checked voice interview and waits until the opening question has been spoken. */
export async function startVoiceInterview(s: Session): Promise<void> {
  await s.clickButton('开始模拟面试');
  await until(async () => ((await s.alertText().catch(() => '')) === '语音面试已准备好，确定正式开始吗？' ? true : undefined), 'the start question');
  await s.acceptAlert();
  await s.untilText('.voice-hold', '按住说话', 'the end of the opening question', 60_000);
}

/** Holds the talk button for `ms` and lets it go. */
export async function holdTake(s: Session, ms: number): Promise<void> {
  const hold = (type: string) =>
    s.execute(`document.querySelector('.voice-hold').dispatchEvent(new PointerEvent(arguments[0], { bubbles: true, button: 0, pointerType: 'mouse' }))`, type);
  await hold('pointerdown');
  await s.untilText('.voice-hold', '松开结束录音', 'the take');
  await sleep(ms);
  await hold('pointerup');
}
