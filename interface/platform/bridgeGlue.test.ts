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

const KEY = '0123456789abcdef0123456789abcdef';

function injected() {
  const answers: Array<(value: unknown) => void> = [];
  const sent: unknown[] = [];
  // The glue wraps postMessage on the handler's prototype, as WebKit's handler has one of its own.
  class Channel {
    postMessage(message: unknown) {
      sent.push(message);
      return new Promise((resolve) => answers.push(resolve));
    }
  }
  const page: Record<string, unknown> = { webkit: { messageHandlers: { qurel: new Channel() } } };
  new Function('window', `${script}(${JSON.stringify(KEY)});`)(page);
  return { glue: page.__QUREL_BRIDGE__ as Glue, answers, sent };
}

it('keeps a close request that arrives before the subscription answer and hands it over once', async () => {
  const { glue, answers, sent } = injected();
  const seen: unknown[] = [];
  const subscribed = glue.listen('window.close_requested', (payload) => seen.push(payload));
  expect(sent).toHaveLength(1);
  expect(String(sent[0]).startsWith(KEY)).toBe(true);
  glue.__deliver(7, { event: 'window.close_requested' });
  expect(seen).toEqual([]);
  answers[0](7);
  await subscribed;
  expect(seen).toEqual([{ event: 'window.close_requested' }]);
  glue.__deliver(7, { event: 'window.close_requested' });
  expect(seen).toHaveLength(2);
});
