// A throwaway PostgreSQL cluster for tests and benches: Debian's server binaries, a temporary
// directory, a free loopback port, password sign-in. Exports:
//   default (vitest globalSetup) — one cluster per run; tests read its admin URL with
//                                  inject('postgresAdminUrl'); stopped and removed at teardown
//   freshDatabaseUrl(adminUrl?)  — creates an empty database and answers its URL (the admin URL
//                                  defaults to the run's cluster)
//   startCluster(options?)       — starts a cluster outside vitest (benches); answers
//                                  { adminUrl, dir, stop() }
import { spawn, spawnSync, type ChildProcess } from 'node:child_process';
import { randomBytes } from 'node:crypto';
import fs from 'node:fs';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';
import pg from 'pg';
import type { TestProject } from 'vitest/node';

declare module 'vitest' {
  export interface ProvidedContext {
    postgresAdminUrl: string;
  }
}

export interface Cluster {
  /** Superuser URL of the `postgres` database. */
  adminUrl: string;
  /** The temporary directory holding its data, socket and log. */
  dir: string;
  stop(): Promise<void>;
}

export interface ClusterOptions {
  /** Keeps fsync and synchronous commits, for figures comparable with a real server. */
  durable?: boolean;
}

const SERVER_USER = 'postgres';
const DIR_PREFIX = 'qurel-pg-';
const READY_TIMEOUT_MS = 60_000;
const STALE_AFTER_MS = 10 * 60_000;

/** The newest server installed by Debian's packages, whatever its major version. */
function serverBinDir(): string {
  const root = '/usr/lib/postgresql';
  const versions = fs.existsSync(root)
    ? fs.readdirSync(root).filter((name) => /^\d+$/.test(name) && fs.existsSync(path.join(root, name, 'bin/initdb')))
    : [];
  if (versions.length === 0) throw new Error(`no PostgreSQL server under ${root}; run make setup`);
  const newest = versions.sort((a, b) => Number(b) - Number(a))[0]!;
  return path.join(root, newest, 'bin');
}

/** The server refuses to run as root: root hands the cluster to the `postgres` system user. */
function serverCommand(binary: string, args: string[]): [string, string[]] {
  const asRoot = process.getuid?.() === 0;
  const drop = asRoot ? [`--reuid=${SERVER_USER}`, `--regid=${SERVER_USER}`, '--clear-groups'] : [];
  // The server stops with whoever started it, even when that process is killed outright.
  return ['setpriv', [...drop, '--pdeathsig=SIGINT', binary, ...args]];
}

function freePort(): Promise<number> {
  return new Promise((resolve, reject) => {
    const server = net.createServer();
    server.once('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address() as net.AddressInfo;
      server.close(() => resolve(port));
    });
  });
}

const tail = (file: string) => (fs.existsSync(file) ? fs.readFileSync(file, 'utf8').slice(-2000) : '');

function initCluster(bin: string, dir: string, password: string): string {
  const dataDir = path.join(dir, 'data');
  const pwFile = path.join(dir, 'pw');
  fs.writeFileSync(pwFile, password, { mode: 0o600 });
  if (process.getuid?.() === 0) {
    const owner = spawnSync('id', ['-u', SERVER_USER], { encoding: 'utf8' });
    const group = spawnSync('id', ['-g', SERVER_USER], { encoding: 'utf8' });
    if (owner.status !== 0) throw new Error(`running as root needs the ${SERVER_USER} system user; run make setup`);
    for (const file of [dir, pwFile]) fs.chownSync(file, Number(owner.stdout), Number(group.stdout));
  }
  const [command, args] = serverCommand(path.join(bin, 'initdb'), [
    '-D', dataDir, '-U', SERVER_USER, `--pwfile=${pwFile}`,
    '--auth-local=scram-sha-256', '--auth-host=scram-sha-256', '-E', 'UTF8', '--locale=C.UTF-8', '--no-sync',
  ]);
  const init = spawnSync(command, args, { encoding: 'utf8' });
  fs.rmSync(pwFile, { force: true });
  if (init.status !== 0) throw new Error(`initdb failed: ${init.stderr || init.stdout || init.error?.message}`);
  return dataDir;
}

async function waitReady(adminUrl: string, server: ChildProcess, logFile: string): Promise<void> {
  const deadline = Date.now() + READY_TIMEOUT_MS;
  for (;;) {
    if (server.exitCode !== null || server.signalCode !== null) {
      throw new Error(`PostgreSQL did not start: ${tail(logFile)}`);
    }
    const client = new pg.Client({ connectionString: adminUrl });
    try {
      await client.connect();
      await client.query('SELECT 1');
      return;
    } catch (error) {
      if (Date.now() > deadline) throw new Error(`PostgreSQL did not answer: ${(error as Error).message}\n${tail(logFile)}`, { cause: error });
    } finally {
      await client.end().catch(() => undefined);
    }
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
}

/**
 * A run killed outright stops its server (see serverCommand) but leaves the directory; the next run
 * removes those whose server is gone (no pid file) and that are too old to be still starting.
 */
function removeStaleDirs(): void {
  const now = Date.now();
  for (const name of fs.readdirSync(os.tmpdir())) {
    if (!name.startsWith(DIR_PREFIX)) continue;
    const dir = path.join(os.tmpdir(), name);
    try {
      if (now - fs.statSync(dir).mtimeMs < STALE_AFTER_MS || fs.existsSync(path.join(dir, 'data/postmaster.pid'))) continue;
      fs.rmSync(dir, { recursive: true, force: true });
    } catch {
      // another run's directory, or already gone
    }
  }
}

export async function startCluster(options: ClusterOptions = {}): Promise<Cluster> {
  const bin = serverBinDir();
  removeStaleDirs();
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), DIR_PREFIX));
  const password = randomBytes(18).toString('base64url');
  const removeDir = () => fs.rmSync(dir, { recursive: true, force: true });
  let dataDir: string;
  try {
    dataDir = initCluster(bin, dir, password);
  } catch (error) {
    removeDir();
    throw error;
  }
  const settings = [
    'listen_addresses=127.0.0.1',
    `unix_socket_directories=${dir}`,
    'max_connections=300',
    ...(options.durable ? [] : ['fsync=off', 'synchronous_commit=off', 'full_page_writes=off']),
  ];
  const logFile = path.join(dir, 'server.log');

  // A port taken between the probe and the server's bind is tried again with another one.
  for (let attempt = 1; ; attempt += 1) {
    const port = await freePort();
    const log = fs.openSync(logFile, 'w');
    const [command, args] = serverCommand(path.join(bin, 'postgres'), [
      '-D', dataDir, '-p', String(port), ...settings.flatMap((setting) => ['-c', setting]),
    ]);
    const server = spawn(command, args, { stdio: ['ignore', log, log] });
    fs.closeSync(log);
    const exited = new Promise<void>((resolve) => server.once('exit', () => resolve()));
    const killOnExit = () => {
      server.kill('SIGKILL');
      removeDir();
    };
    process.once('exit', killOnExit);
    const adminUrl = `postgres://${SERVER_USER}:${password}@127.0.0.1:${port}/postgres`;
    try {
      await waitReady(adminUrl, server, logFile);
    } catch (error) {
      server.kill('SIGKILL');
      await exited;
      process.off('exit', killOnExit);
      if (attempt < 3 && /could not bind|Address already in use/.test(tail(logFile))) continue;
      removeDir();
      throw error;
    }
    return {
      adminUrl,
      dir,
      async stop() {
        process.off('exit', killOnExit);
        if (server.exitCode === null && server.signalCode === null) server.kill('SIGINT');
        await exited;
        removeDir();
      },
    };
  }
}

/** Creates an empty database on the cluster and answers its URL. */
export async function freshDatabaseUrl(adminUrl?: string): Promise<string> {
  const admin = adminUrl ?? (await import('vitest')).inject('postgresAdminUrl');
  // The name is ours alone (hex), so it can stand in the statement unquoted.
  const name = `qurel_${randomBytes(8).toString('hex')}`;
  const client = new pg.Client({ connectionString: admin });
  await client.connect();
  try {
    await client.query(`CREATE DATABASE ${name}`);
  } finally {
    await client.end();
  }
  const url = new URL(admin);
  url.pathname = `/${name}`;
  return url.toString();
}

export default async function setup(project: TestProject): Promise<() => Promise<void>> {
  const cluster = await startCluster();
  project.provide('postgresAdminUrl', cluster.adminUrl);
  return () => cluster.stop();
}
