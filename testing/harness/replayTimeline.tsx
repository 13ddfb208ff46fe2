// The review's timeline of one long spoken answer, drawn in a bare page for the benchmark, and the
// bytes the audio store takes for a stretch of speech.
import { flushSync } from 'react-dom';
import { createRoot } from 'react-dom/client';
import { answerKey, type TakeDelivery } from '../../interface/interview/delivery/measure';
import { takeTimeline } from '../../interface/interview/replay/alignment';
import { pcm16, storeAudio } from '../../interface/interview/replay/audioStore';
import { TakeTimeline } from '../../interface/interview/replay/TakeTimeline';
import { ReplayPlayer } from '../../interface/interview/replay/player';
import { USER_KEY } from '../../interface/service/session';
import '../../interface/styles.css';
import '../../interface/interview/replay/replay.css';

/**
 * An answer of `seconds` at about 220 characters a minute: sentences of 5 s with a hesitation of
 * 0.4 s inside, then a breath of 0.8 s, a pause of 2 s every fourth sentence, and filler words now and then.
 */
export function longAnswer(seconds: number): { text: string; take: TakeDelivery } {
  const segments: Array<[number, number]> = [];
  const sentences: string[] = [];
  let at = 0;
  for (let sentence = 0; at < seconds * 1000; sentence += 1) {
    segments.push([at, at + 2400], [at + 2800, at + 5000]);
    sentences.push(`${sentence % 3 === 0 ? '嗯，' : ''}我们在第${sentence + 1}个阶段${sentence % 4 === 1 ? '然后然后' : ''}把接口的响应时间优化了一些，`);
    at += 5000 + (sentence % 4 === 3 ? 2000 : 800);
  }
  const text = sentences.join('');
  return {
    text,
    take: { key: answerKey(text), speakingMs: seconds * 1000, pausesMs: [], units: 0, fillers: 0, fillerWords: {}, quiet: false, id: 'bench', segments, durationMs: at },
  };
}

/** Milliseconds to lay out and draw the timeline of the answer, layout included; the marks drawn. */
export function drawTimeline(text: string, take: TakeDelivery): { ms: number; marks: number; elements: number } {
  const host = document.createElement('div');
  host.style.width = '640px';
  document.body.append(host);
  const root = createRoot(host);
  const player = new ReplayPlayer(1);
  const started = performance.now();
  const timeline = takeTimeline(text, take);
  if (!timeline) throw new Error('no timeline');
  flushSync(() => root.render(<TakeTimeline timeline={timeline} playback={{ player, take: 'bench', active: false, playing: false }} />));
  // The layout the browser needs before it can paint.
  void host.getBoundingClientRect().height;
  const ms = performance.now() - started;
  const elements = host.querySelectorAll('*').length;
  root.unmount();
  host.remove();
  return { ms, marks: timeline.marks.length, elements };
}

/** Bytes the origin's storage grew by for `minutes` of stored speech, and the samples' own bytes. */
export async function storedBytes(minutes: number): Promise<{ grown: number; samples: number }> {
  localStorage.setItem(USER_KEY, JSON.stringify({ id: 1 }));
  const before = (await navigator.storage.estimate()).usage ?? 0;
  let samples = 0;
  for (let minute = 0; minute < minutes; minute += 1) {
    // A minute of voiced sound: syllables of a 150 Hz voice with harmonics, and a little noise.
    const audio = Float32Array.from({ length: 60 * 16000 }, (_, k) => {
      const t = k / 16000;
      const envelope = Math.sin((Math.PI * (t % 0.25)) / 0.25) ** 2;
      return 0.3 * envelope * (Math.sin(2 * Math.PI * 150 * t) + 0.5 * Math.sin(2 * Math.PI * 300 * t)) + 0.01 * (Math.random() - 0.5);
    });
    const pcm = pcm16(audio);
    samples += pcm.byteLength;
    await storeAudio(minute + 1, `minute-${minute}`, pcm, new Set());
  }
  const after = (await navigator.storage.estimate()).usage ?? 0;
  return { grown: after - before, samples };
}
