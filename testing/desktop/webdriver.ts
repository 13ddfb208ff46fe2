// A small W3C WebDriver client over plain fetch, for WebKitWebDriver controlling the desktop host.
// Every command has a deadline shorter than a test's: a command WebKit leaves unanswered fails with what
// it waited for, and the session's host is ended, so the next test gets a session of its own.
import { fileURLToPath } from 'node:url';
import { spawn, type ChildProcess } from 'node:child_process';
import { randomUUID } from 'node:crypto';
import { chmodSync, existsSync, mkdtempSync, readFileSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { TAG, descendants, hostPid } from './processes';
import { sleep, until, within } from '../wait';

// The desktop tests wait through this module, as they drive the window through it.
export { sleep, until };

export const ROOT = fileURLToPath(new URL('../..', import.meta.url));
export const HOST = process.env.QUREL_HOST_BINARY ?? join(ROOT, 'build/qurel-interview-assistant');

/** A plain command: finding, clicking, typing, reading the window. */
const COMMAND_MS = 30_000;
/** Creating a session, which starts a host, and the host showing its first page: together inside a hook's minute. */
const SESSION_MS = 30_000;
const FIRST_PAGE_MS = 25_000;
/** Ending a session, and then the host leaving with it. */
const END_MS = 15_000;
const HOST_EXIT_MS = 10_000;
const DRIVER_MS = 15_000;
/** WebKitWebDriver's script timeout until a session sets its own; a script's answer gets this much longer to come back. */
const DEFAULT_SCRIPT_MS = 30_000;
const SCRIPT_MARGIN_MS = 10_000;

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

export class WebDriverError extends Error {
  constructor(
    readonly error: string,
    message: string,
  ) {
    super(`${error}: ${message}`);
  }
}

/** A command WebDriver did not answer in time. */
export class WebDriverTimeout extends Error {}

/** How long to wait for one command, and what it is, for the error when it does not come. */
export interface Deadline {
  ms: number;
  what: string;
}

// WebKit's automation, left to wait for a page's load before a command, can miss the load's end when the
// page reloads or leaves while loads are under way, and the command then never answers. The tests wait for
// the page they need themselves (its state polled through scripts), so no command waits for a load.
const NO_LOAD_WAIT = { pageLoadStrategy: 'none' };
const sessionPath = /^\/session\/([^/]+)/;
const firstLine = (script: string) => script.trim().split('\n')[0].slice(0, 80);

export class Driver {
  /** Sessions not yet ended, by id. */
  private readonly sessions = new Map<string, Session>();

  private constructor(
    private process: ChildProcess,
    private url: string,
    private readonly target?: string,
  ) {}

  /** `target`: the inspector address (ip:port) of a host already running, to control it instead of starting one. */
  static async start(target?: string): Promise<Driver> {
    const { child, url } = await launchDriver(target);
    return new Driver(child, url, target);
  }

  async request<T = unknown>(method: string, path: string, body?: unknown, deadline?: Deadline): Promise<T> {
    const { ms, what } = deadline ?? { ms: COMMAND_MS, what: `${method} ${path}` };
    let response: Response;
    let answer: { value: T & { error?: string; message?: string } };
    try {
      response = await fetch(this.url + path, {
        method,
        headers: body === undefined ? undefined : { 'content-type': 'application/json' },
        body: body === undefined ? undefined : JSON.stringify(body),
        signal: AbortSignal.timeout(ms),
      });
      answer = (await response.json()) as typeof answer;
    } catch (error) {
      if (error instanceof Error && error.name === 'TimeoutError')
        throw new WebDriverTimeout(`WebDriver did not answer within ${ms / 1000} s: ${what} (${method} ${path})`);
      throw error;
    }
    if (!response.ok) throw new WebDriverError(answer.value?.error ?? String(response.status), answer.value?.message ?? '');
    // A script's deadline follows its session's script timeout, however the caller set it.
    const id = sessionPath.exec(path)?.[1];
    if (method === 'POST' && path.endsWith('/timeouts') && id && typeof (body as { script?: unknown })?.script === 'number')
      this.sessions.get(id)?.noteScriptTimeout((body as { script: number }).script);
    return answer.value;
  }

  /** Starts the host under WebDriver control; its exit status is written to the session's status file. */
  async session(env: Record<string, string> = {}, binary = HOST): Promise<Session> {
    // WebKitWebDriver holds one session at a time: one that a failed test left behind goes first.
    for (const stale of [...this.sessions.values()]) await stale.end();
    // The tag finds the host's processes, to end them if the session cannot.
    const tag = env[TAG] ?? randomUUID();
    const dir = mkdtempSync(join(tmpdir(), 'qurel-desktop-'));
    const wrapper = join(dir, 'host.sh');
    const statusFile = join(dir, 'status');
    const exports = Object.entries({ ...env, [TAG]: tag })
      .map(([k, v]) => `export ${k}='${v.replace(/'/g, `'\\''`)}'`)
      .join('\n');
    writeFileSync(wrapper, `#!/bin/sh\n${exports}\n"${binary}" "$@"\necho $? > '${statusFile}'\n`);
    chmodSync(wrapper, 0o755);
    const capabilities = { alwaysMatch: { ...NO_LOAD_WAIT, 'webkitgtk:browserOptions': { binary: wrapper, args: ['--automation'] } } };
    const created = await this.create(capabilities, tag);
    const session = new Session(this, created, statusFile, tag);
    this.sessions.set(created, session);
    // No command waits for a load, so the first ones could reach the empty document the window holds
    // before its first page: the session is handed over once that page has loaded.
    await until(
      async () => ((await session.execute<boolean>("return location.href !== 'about:blank' && document.readyState === 'complete'")) ? true : undefined),
      "the host's first page",
      FIRST_PAGE_MS,
    ).catch(async (error: unknown) => {
      await session.end();
      throw error;
    });
    return session;
  }

  /** A session on the host already running at the driver's target (see `start`). */
  async attach(): Promise<Session> {
    const created = await this.create({ alwaysMatch: NO_LOAD_WAIT });
    const session = new Session(this, created, '');
    this.sessions.set(created, session);
    return session;
  }

  /**
   * Creates a session. One that does not come in time may still be made later and would hold the driver:
   * its host is ended and the driver started afresh. So is a driver still holding a session nobody knows of.
   */
  private async create(capabilities: object, tag?: string): Promise<string> {
    for (let attempt = 0; ; attempt += 1) {
      try {
        const created = await this.request<{ sessionId: string }>('POST', '/session', { capabilities }, { ms: SESSION_MS, what: 'a new session (the host starting)' });
        return created.sessionId;
      } catch (error) {
        const held = error instanceof WebDriverError && error.error === 'session not created' && /active sessions/i.test(error.message);
        if (!(error instanceof WebDriverTimeout || held)) throw error;
        if (tag) {
          killHost(tag);
          await hostGone(tag, HOST_EXIT_MS);
        }
        await this.restart();
        if (attempt > 0 || !held) throw error;
      }
    }
  }

  private async restart(): Promise<void> {
    await stopProcess(this.process);
    const { child, url } = await launchDriver(this.target);
    this.process = child;
    this.url = url;
  }

  forget(session: Session): void {
    this.sessions.delete(session.id);
  }

  /** Ends the sessions still open, then the driver. */
  async stop(): Promise<void> {
    for (const session of [...this.sessions.values()]) await session.end();
    await stopProcess(this.process);
  }
}

async function launchDriver(target?: string): Promise<{ child: ChildProcess; url: string }> {
  const port = await freePort();
  const args = [`--port=${port}`, ...(target ? [`--target=${target}`] : [])];
  const child = spawn('WebKitWebDriver', args, { stdio: ['ignore', 'ignore', 'inherit'] });
  const url = `http://127.0.0.1:${port}`;
  await until(async () => ((await fetch(`${url}/status`, { signal: AbortSignal.timeout(2_000) })).ok ? true : undefined), 'WebKitWebDriver', DRIVER_MS);
  return { child, url };
}

/** Ends a process: asked first, then forced. */
async function stopProcess(child: ChildProcess): Promise<void> {
  if (child.exitCode !== null || child.signalCode !== null) return;
  const exited = new Promise<true>((done) => child.once('exit', () => done(true)));
  child.kill('SIGTERM');
  if (await within(exited, DRIVER_MS)) return;
  child.kill('SIGKILL');
  await within(exited, DRIVER_MS);
}

/** Whether the host carrying the tag is gone, or goes within `ms`. */
const hostGone = (tag: string, ms: number) =>
  until(async () => (hostPid(tag) === undefined ? true : undefined), 'the host to end', ms).catch(() => false);

/** Ends by force the host carrying the tag and every process below it (its web and network processes). */
function killHost(tag: string): void {
  const pid = hostPid(tag);
  if (pid === undefined) return;
  for (const target of [...descendants(pid).map((p) => p.pid), pid]) {
    try {
      process.kill(target, 'SIGKILL');
    } catch {
      // already gone
    }
  }
}

export class Session {
  private scriptMs = DEFAULT_SCRIPT_MS;
  private ending?: Promise<void>;

  constructor(
    private readonly driver: Driver,
    readonly id: string,
    private readonly statusFile: string,
    /** The host's tag; none for a host this session did not start. */
    private readonly tag?: string,
  ) {}

  private call<T>(method: string, path: string, body?: unknown, deadline?: Deadline) {
    return this.driver.request<T>(method, `/session/${this.id}${path}`, body, deadline);
  }

  /** The session's script timeout: scripts end with WebDriver's timeout error past it. */
  async setScriptTimeout(ms: number): Promise<void> {
    await this.call('POST', '/timeouts', { script: ms });
  }

  noteScriptTimeout(ms: number): void {
    this.scriptMs = ms;
  }

  private script<T>(kind: 'sync' | 'async', script: string, args: unknown[]): Promise<T> {
    return this.call<T>('POST', `/execute/${kind}`, { script, args }, { ms: this.scriptMs + SCRIPT_MARGIN_MS, what: `the ${kind} script "${firstLine(script)}"` });
  }

  url = () => this.call<string>('GET', '/url');
  title = () => this.call<string>('GET', '/title');
  windowRect = () => this.call<{ x: number; y: number; width: number; height: number }>('GET', '/window/rect');
  setWindowRect = (rect: { width: number; height: number }) => this.call('POST', '/window/rect', rect);
  alertText = () => this.call<string>('GET', '/alert/text');
  acceptAlert = () => this.call('POST', '/alert/accept', {});
  dismissAlert = () => this.call('POST', '/alert/dismiss', {});
  /** The window's page as a PNG. */
  screenshot = async () => Buffer.from(await this.call<string>('GET', '/screenshot'), 'base64');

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
    return this.script<T>('sync', script, args);
  }

  /** The text of the first element matching a CSS selector, or null when there is none. */
  text(css: string): Promise<string | null> {
    return this.execute<string | null>('const found = document.querySelector(arguments[0]); return found && found.textContent', css);
  }

  /** Waits until the first element matching a CSS selector reads exactly `expected`. */
  async untilText(css: string, expected: string, what: string, ms?: number): Promise<void> {
    await until(async () => ((await this.text(css)) === expected ? true : undefined), what, ms);
  }

  /** Puts a sign-in into the page's storage and reloads it, as if the user had signed in before. */
  async signInWith(token: string, user: Record<string, unknown>): Promise<void> {
    await until(async () => ((await this.execute<string>('return document.readyState')) === 'complete' ? true : undefined), 'the page');
    await this.execute(
      `localStorage.setItem('qurel.desktop.accessToken', arguments[0]);
       localStorage.setItem('qurel.desktop.user', arguments[1]);
       window.__qurelSignedOut = true;
       location.reload();`,
      token,
      JSON.stringify(user),
    );
    // The reloaded page is the one without the old page's mark.
    await until(
      async () => ((await this.execute<boolean>("return !window.__qurelSignedOut && document.readyState === 'complete'")) ? true : undefined),
      'the page to reload signed in',
      30_000,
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
    return this.script<T>('async', script, args);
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

  /** Ends the session and its host; a host the session does not take with it is ended by force. Never throws. */
  end(): Promise<void> {
    this.ending ??= this.close();
    return this.ending;
  }

  private async close(): Promise<void> {
    this.driver.forget(this);
    const closed = await this.call('DELETE', '', undefined, { ms: END_MS, what: 'the session to end' }).then(
      () => true,
      () => false,
    );
    if (this.tag && !(await hostGone(this.tag, closed ? HOST_EXIT_MS : 0))) {
      killHost(this.tag);
      await hostGone(this.tag, HOST_EXIT_MS);
    }
  }
}
