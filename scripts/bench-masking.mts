// Personal data masking before a model call: texts built against its patterns, at 100,000 and 200,000
// characters, masked and the answer's placeholders put back. Prints the slowest case and the steepest
// growth to twice the text.
import { Redactor } from '../local-service/src/ai/model/privacy.ts';
import { MASKING_TEXTS } from '../testing/maskingTexts.ts';

const BUDGET = 'Hostile input: a pathological 200,000-character text in < 1 s, linear in length';
const SIZES = [100_000, 200_000];
const RUNS = 5;
/** One run masks the text this often: a single pass takes a few milliseconds, as much as the clock's noise. */
const REPEATS = 10;

const redactor = new Redactor();
redactor.mask('13812345678');
const fastest = (text: string) =>
  Math.min(...Array.from({ length: RUNS }, () => {
    const start = performance.now();
    for (let repeat = 0; repeat < REPEATS; repeat += 1) redactor.restore(redactor.mask(text));
    return (performance.now() - start) / REPEATS;
  }));

let slowest = { input: '', ms: 0 };
let steepest = { input: '', growth: 0 };
for (const [input, make] of MASKING_TEXTS) {
  const [short, long] = SIZES.map((size) => fastest(make(size)));
  if (long > slowest.ms) slowest = { input, ms: long };
  const growth = long / short;
  if (growth > steepest.growth) steepest = { input, growth };
}
console.log(`personal data masking, slowest (least of ${RUNS} runs of ${REPEATS}): ${slowest.ms.toFixed(1)} ms for "${slowest.input}" of ${SIZES[1].toLocaleString('en')} characters (${BUDGET})`);
console.log(`  steepest growth to twice the text: ${steepest.growth.toFixed(2)}× for "${steepest.input}" (budget 2.5×); ${MASKING_TEXTS.length} texts`);
