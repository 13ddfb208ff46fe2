// The review's replay in Chromium: drawing the timeline of a 3-minute spoken answer (alignment of its
// text to the voiced parts, the elements, layout), and the bytes kept per minute of speech.
import { fileURLToPath } from 'node:url';
import { withBenchPage } from './bench-browser.mts';

const RUNS = 30;
/** One frame at 60 Hz: a timeline drawn within it never holds up the dialog. */
const FRAME_MS = 16;
const harness = `/@fs${fileURLToPath(new URL('../testing/harness/replayTimeline.tsx', import.meta.url))}`;

const result = await withBenchPage((page) =>
  page.evaluate(
    async ({ runs, harness }) => {
      const bench = (await import(/* @vite-ignore */ `${location.origin}${harness}`)) as typeof import('../testing/harness/replayTimeline.tsx');
      const { text, take } = bench.longAnswer(180);
      const times: number[] = [];
      let drawn = { marks: 0, elements: 0 };
      for (let run = 0; run < runs + 5; run += 1) {
        const { ms, marks, elements } = bench.drawTimeline(text, take);
        if (run >= 5) times.push(ms);
        drawn = { marks, elements };
      }
      times.sort((a, b) => a - b);
      const stored = await bench.storedBytes(3);
      return { median: times[Math.floor(times.length / 2)], worst: times[times.length - 1], ...drawn, chars: text.length, ...stored };
    },
    { runs: RUNS, harness },
  ),
);
const verdict = result.median <= FRAME_MS ? 'within' : 'OVER';
console.log(
  `replay timeline, 3-minute answer (${result.chars} characters, ${result.marks} marks, ${result.elements} elements): median ${result.median.toFixed(1)} ms, worst ${result.worst.toFixed(1)} ms of ${RUNS} — one frame ${FRAME_MS} ms, ${verdict} (${(result.median / FRAME_MS).toFixed(2)}×)`,
);
const perMinute = (bytes: number) => `${(bytes / 3 / 1e6).toFixed(2)} MB`;
console.log(
  `replay audio kept per minute of speech: ${perMinute(result.samples)} of 16 kHz 16-bit samples; the origin's storage grew ${perMinute(result.grown)} a minute (Chromium's IndexedDB); the 200 MB cap holds about ${Math.floor((200 * 1024 * 1024) / (result.samples / 3))} minutes`,
);
