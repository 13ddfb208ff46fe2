// Delivery analysis of a voice take in Chromium: 60 s of 16 kHz samples (the ones the WAV file is
// made from) and a recognised text, to the figures shown under the answer.
import { withBenchPage } from './bench-browser.mts';

const RUNS = 15;
const result = await withBenchPage((page) =>
  page.evaluate(async (runs) => {
    const { voiceActivity } = (await import(/* @vite-ignore */ `${location.origin}/interview/delivery/voiceActivity.ts`)) as typeof import('../interface/interview/delivery/voiceActivity.ts');
    const { takeDelivery } = (await import(/* @vite-ignore */ `${location.origin}/interview/delivery/measure.ts`)) as typeof import('../interface/interview/delivery/measure.ts');
    // Syllables four times a second in sentences of 6 s, 2 s pauses between them, a little room noise throughout.
    const samples = Float32Array.from({ length: 60 * 16000 }, (_, at) => {
      const inSentence = at % 128000 < 96000;
      const voice = inSentence ? 0.3 * Math.sin(at / 7) * Math.sin((Math.PI * at) / 4000) ** 2 : 0;
      return voice + 0.003 * Math.sin(at * 1.37) * Math.sin(at * 0.61);
    });
    const text = '嗯，我在上一家公司负责前端性能优化，那个，然后然后我们把首屏时间从三秒降到了一点二秒。'.repeat(6);
    const times: number[] = [];
    let line = '';
    for (let run = 0; run < runs + 3; run += 1) {
      const started = performance.now();
      const take = takeDelivery(voiceActivity(samples), text);
      if (run >= 3) times.push(performance.now() - started);
      line = `${Math.round(take.speakingMs / 100) / 10} s spoken, ${take.pausesMs.length} pauses, ${take.fillers} fillers`;
    }
    times.sort((a, b) => a - b);
    return { median: times[Math.floor(times.length / 2)], best: times[0], line };
  }, RUNS),
);
const verdict = result.median <= 15 ? 'within' : 'OVER';
console.log(
  `delivery analysis, 60 s take at 16 kHz (${result.line}): median ${result.median.toFixed(1)} ms, best ${result.best.toFixed(1)} ms of ${RUNS} — budget 15 ms, ${verdict} (${(result.median / 15).toFixed(2)}×)`,
);
