// A small W3C WebDriver client over plain fetch, for WebKitWebDriver controlling the desktop host.
import { spawn, type ChildProcess } from 'node:child_process';
import { chmodSync, existsSync, mkdtempSync, readFileSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';

export const ROOT = resolve(__dirname, '../../..');
export const HOST = process.env.QUREL_HOST_BINARY ?? join(ROOT, 'build/qurel-interview-assistant');

export function freePort(): Promise<number> {
  return new Promise((done, fail) => {
    const server = createServer();
    server.once('error', fail);
    server.listen(0, '127.0.0.1', () => {
      const address = server.address();
      server.close(() => done(typeof address === 'object' && address ? address.port : 0));
    });
  });
}

export const sleep = (ms: number) => new Promise((done) => setTimeout(done, ms));

export async function until<T>(probe: () => Promise<T | undefined>, what: string, ms = 15_000): Promise<T> {
  const end = Date.now() + ms;
  for (;;) {
    const value = await probe().catch(() => undefined);
    if (value !== undefined) return value;
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
    await sleep(100);
  }
}

export class WebDriverError extends Error {
  constructor(
    readonly error: string,
    message: string,
  ) {
    super(`${error}: ${message}`);
  }
}

export class Driver {
  private constructor(
    private readonly process: ChildProcess,
    readonly url: string,
  ) {}

  /** `target`: the inspector address (ip:port) of a host already running, to control it instead of starting one. */
  static async start(target?: string): Promise<Driver> {
    const port = await freePort();
    const args = [`--port=${port}`, ...(target ? [`--target=${target}`] : [])];
    const child = spawn('WebKitWebDriver', args, { stdio: ['ignore', 'ignore', 'inherit'] });
    const driver = new Driver(child, `http://127.0.0.1:${port}`);
    await until(async () => ((await fetch(`${driver.url}/status`)).ok ? true : undefined), 'WebKitWebDriver');
    return driver;
  }

  async request<T = unknown>(method: string, path: string, body?: unknown): Promise<T> {
    const response = await fetch(this.url + path, {
      method,
      headers: body === undefined ? undefined : { 'content-type': 'application/json' },
      body: body === undefined ? undefined : JSON.stringify(body),
    });
    const answer = (await response.json()) as { value: T & { error?: string; message?: string } };
    if (!response.ok) throw new WebDriverError(answer.value?.error ?? String(response.status), answer.value?.message ?? '');
    return answer.value;
  }

  /** Starts the host under WebDriver control; its exit status is written to the session's status file. */
  async session(env: Record<string, string> = {}, binary = HOST): Promise<Session> {
    const dir = mkdtempSync(join(tmpdir(), 'qurel-desktop-'));
    const wrapper = join(dir, 'host.sh');
    const statusFile = join(dir, 'status');
    const exports = Object.entries(env)
      .map(([k, v]) => `export ${k}='${v.replace(/'/g, `'\\''`)}'`)
      .join('\n');
    writeFileSync(wrapper, `#!/bin/sh\n${exports}\n"${binary}" "$@"\necho $? > '${statusFile}'\n`);
    chmodSync(wrapper, 0o755);
    const created = await this.request<{ sessionId: string }>('POST', '/session', {
      capabilities: { alwaysMatch: { 'webkitgtk:browserOptions': { binary: wrapper, args: ['--automation'] } } },
    });
    return new Session(this, created.sessionId, statusFile);
  }

  /** A session on the host already running at the driver's target (see `start`). */
  async attach(): Promise<Session> {
    const created = await this.request<{ sessionId: string }>('POST', '/session', { capabilities: {} });
    return new Session(this, created.sessionId, '');
  }

  async stop(): Promise<void> {
    this.process.kill('SIGTERM');
    await new Promise((done) => this.process.once('exit', done));
  }
}

export class Session {
  constructor(
    private readonly driver: Driver,
    readonly id: string,
    private readonly statusFile: string,
  ) {}

  private call<T>(method: string, path: string, body?: unknown) {
    return this.driver.request<T>(method, `/session/${this.id}${path}`, body);
  }

  url = () => this.call<string>('GET', '/url');
  title = () => this.call<string>('GET', '/title');
  windowRect = () => this.call<{ x: number; y: number; width: number; height: number }>('GET', '/window/rect');
  setWindowRect = (rect: { width: number; height: number }) => this.call('POST', '/window/rect', rect);
  alertText = () => this.call<string>('GET', '/alert/text');
  acceptAlert = () => this.call('POST', '/alert/accept', {});
  dismissAlert = () => this.call('POST', '/alert/dismiss', {});

  /** The first element matching a CSS selector, as WebDriver's element id. */
  async element(css: string): Promise<string> {
    const found = await this.call<Record<string, string>>('POST', '/element', { using: 'css selector', value: css });
    return Object.values(found)[0];
  }

  /** Types into an element as a user would, through real key events. */
  async type(css: string, text: string): Promise<void> {
    await this.call('POST', `/element/${await this.element(css)}/value`, { text });
  }

  async click(css: string): Promise<void> {
    await this.call('POST', `/element/${await this.element(css)}/click`, {});
  }

  execute<T>(script: string, ...args: unknown[]): Promise<T> {
    return this.call<T>('POST', '/execute/sync', { script, args });
  }

  /** Puts a sign-in into the page's storage and reloads it, as if the user had signed in before. */
  async signInWith(token: string, user: Record<string, unknown>): Promise<void> {
    await until(async () => ((await this.execute<string>('return document.readyState')) === 'complete' ? true : undefined), 'the page');
    await this.execute(
      `localStorage.setItem('qurel.desktop.accessToken', arguments[0]);
       localStorage.setItem('qurel.desktop.user', arguments[1]);
       location.reload();`,
      token,
      JSON.stringify(user),
    );
  }

  /** Clicks the enabled button with that text inside the scope (a page expression); false when there is none yet. */
  clickButton(label: string, scope = 'document'): Promise<boolean> {
    return this.execute<boolean>(
      `const scope = ${scope};
       const button = scope && [...scope.querySelectorAll('button')].find((b) => b.textContent.trim() === arguments[0] && !b.disabled);
       if (button) button.click();
       return Boolean(button);`,
      label,
    );
  }

  /** Runs an async function body in the page; `done` is its last argument. */
  executeAsync<T>(script: string, ...args: unknown[]): Promise<T> {
    return this.call<T>('POST', '/execute/async', { script, args });
  }

  /** Calls the bridge from the page; resolves with {ok, value} or {ok: false, error}. */
  invoke(command: string, args: unknown = {}): Promise<{ ok: boolean; value?: unknown; error?: unknown }> {
    return this.executeAsync(
      `const done = arguments[arguments.length - 1];
       window.__QUREL_BRIDGE__.invoke(arguments[0], arguments[1]).then(
         (value) => done({ ok: true, value: value === undefined ? null : value }),
         (error) => done({ ok: false, error }));`,
      command,
      args,
    );
  }

  /** The host's exit status once it has ended. */
  exitStatus(ms = 15_000): Promise<number> {
    return until(
      async () => (existsSync(this.statusFile) ? Number(readFileSync(this.statusFile, 'utf8').trim()) : undefined),
      'the host to exit',
      ms,
    );
  }

  async end(): Promise<void> {
    await this.call('DELETE', '').catch(() => undefined);
  }
}
