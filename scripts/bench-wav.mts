// WAV encoding of a voice take in Chromium: 60 s captured at 48 kHz, to the Base64 text that is sent.
import { withBenchPage } from './bench-browser.mts';

const RUNS = 15;
const result = await withBenchPage((page) =>
  page.evaluate(async (runs) => {
    const { wavBase64 } = (await import(/* @vite-ignore */ `${location.origin}/interview/voice/wav.ts`)) as typeof import('../interface/interview/voice/wav.ts');
    // Whole capture blocks, as the capture processor delivers them: 704 × 4,096 samples ≈ 60.1 s.
    const blocks = Array.from({ length: 704 }, (_, block) =>
      Float32Array.from({ length: 4096 }, (_, index) => 0.6 * Math.sin((block * 4096 + index) / 9) + 0.05 * Math.sin(index)),
    );
    const times: number[] = [];
    let length = 0;
    for (let run = 0; run < runs + 3; run += 1) {
      const started = performance.now();
      length = wavBase64(blocks, 48000).length;
      if (run >= 3) times.push(performance.now() - started);
    }
    times.sort((a, b) => a - b);
    return { median: times[Math.floor(times.length / 2)], best: times[0], length };
  }, RUNS),
);
const verdict = result.median <= 60 ? 'within' : 'OVER';
console.log(
  `WAV encoding, 60 s at 48 kHz to Base64 (${(result.length / 1e6).toFixed(2)} M chars): median ${result.median.toFixed(1)} ms, best ${result.best.toFixed(1)} ms of ${RUNS} — budget 60 ms, ${verdict} (${(result.median / 60).toFixed(2)}×)`,
);
