// The window's defences: the app's pages run under the host's Content-Security-Policy (every page and
// dialog without a refusal, an injected script refused), and only the app's top frame reaches the bridge;
// a frame inside it, of its own origin or another, is refused whatever it sends.
import { expect, it } from 'vitest';
import { windowWithService } from '../../testing/desktop/localService';
import { openSignedIn, runRound, seedUser } from '../../testing/desktop/longSession';
import type { Session } from '../../testing/desktop/webdriver';

const desktop = windowWithService('864207', () => ({ LOCAL_SERVICE_DEV: '1' }));
const REFUSED_SENDER = 'bridge calls are accepted only from qurel://localhost';

// Refusals from here on; the page's own earlier ones show in the round's pages, which load afresh.
const WATCH = `window.__refusals = [];
  document.addEventListener('securitypolicyviolation', (e) => window.__refusals.push(e.effectiveDirective + ' ' + e.blockedURI));
  return true;`;

/** Sends one raw message through the handler of the frame WebDriver is in: what the host answered. */
const rawCall = (s: Session, message: string) =>
  s.executeAsync<[string, unknown]>(
    `const done = arguments[arguments.length - 1];
     Promise.resolve(window.webkit.messageHandlers.qurel.postMessage(arguments[0])).then(
       (value) => done(['executed', value]), (error) => done(['refused', String(error && error.message || error)]));`,
    message,
  );

it('every page and dialog runs without a refusal of the policy, and an injected script is refused', async () => {
  const signedIn = await seedUser(desktop.service);
  const s = await desktop.open();
  await openSignedIn(s, signedIn);
  const policy = await s.executeAsync<string | null>(
    `const done = arguments[arguments.length - 1];
     fetch('/index.html').then((answer) => done(answer.headers.get('content-security-policy')), () => done(null));`,
  );
  expect(policy).toContain("script-src 'self'");
  expect(policy).toContain(`connect-src 'self' http://127.0.0.1:${desktop.service.port};`);

  await s.execute(WATCH);
  await runRound(s);
  expect(await s.execute('return window.__refusals')).toEqual([]);

  const ran = await s.executeAsync<boolean>(
    `const done = arguments[arguments.length - 1];
     const script = document.createElement('script');
     script.textContent = 'window.__injected = true';
     document.body.append(script);
     setTimeout(() => done(window.__injected === true), 300);`,
  );
  expect(ran).toBe(false);
  expect((await s.execute<string[]>('return window.__refusals')).some((line) => line.startsWith('script-src'))).toBe(true);
}, 300_000);

it('the top frame reaches the bridge; frames inside it, of another origin or its own, are refused', async () => {
  const s = await desktop.open();
  await s.execute("return document.readyState === 'complete'");
  expect(await s.invoke('app.name')).toEqual({ ok: true, value: '知行岛' });
  expect(await rawCall(s, JSON.stringify({ cmd: 'app.name' }))).toEqual(['executed', '知行岛']);

  await s.executeAsync(
    `const done = arguments[arguments.length - 1];
     Promise.all(['allow-scripts', null].map((sandbox) => new Promise((loaded) => {
       const frame = document.createElement('iframe');
       if (sandbox) frame.setAttribute('sandbox', sandbox);
       frame.addEventListener('load', loaded, { once: true });
       frame.srcdoc = '<p>frame</p>';
       document.body.append(frame);
     }))).then(() => done(true));`,
  );
  for (const index of [0, 1]) {
    await desktop.driver.request('POST', `/session/${s.id}/frame`, { id: index });
    expect(await rawCall(s, JSON.stringify({ cmd: 'window.title' })), `frame ${index}`).toEqual(['refused', REFUSED_SENDER]);
    await desktop.driver.request('POST', `/session/${s.id}/frame`, { id: null });
  }
  expect(await rawCall(s, JSON.stringify({ cmd: 'app.name' }))).toEqual(['executed', '知行岛']);
}, 120_000);
