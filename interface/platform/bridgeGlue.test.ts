// The bridge glue is the script the host injects into every page; run that very script here against a
// message channel whose answers the test releases.
import { readFileSync } from 'node:fs';
import { resolve } from 'node:path';
import { expect, it } from 'vitest';

const script = readFileSync(resolve(__dirname, '../../host/src/shell/scripts/bridge.js'), 'utf8');

interface Glue {
  listen(event: string, handler: (payload: unknown) => void): Promise<() => Promise<unknown>>;
  __deliver(id: number, payload: unknown): void;
}

function injected() {
  const answers: Array<(value: unknown) => void> = [];
  const page: Record<string, unknown> = {
    webkit: { messageHandlers: { qurel: { postMessage: () => new Promise((resolve) => answers.push(resolve)) } } },
  };
  new Function('window', script)(page);
  return { glue: page.__QUREL_BRIDGE__ as Glue, answers };
}

it('keeps a close request that arrives before the subscription answer and hands it over once', async () => {
  const { glue, answers } = injected();
  const seen: unknown[] = [];
  const subscribed = glue.listen('window.close_requested', (payload) => seen.push(payload));
  glue.__deliver(7, { event: 'window.close_requested' });
  expect(seen).toEqual([]);
  answers[0](7);
  await subscribed;
  expect(seen).toEqual([{ event: 'window.close_requested' }]);
  glue.__deliver(7, { event: 'window.close_requested' });
  expect(seen).toHaveLength(2);
});
