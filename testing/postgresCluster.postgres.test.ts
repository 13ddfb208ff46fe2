import { spawn } from 'node:child_process';
import fs from 'node:fs';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';
import pg from 'pg';
import { describe, expect, inject, it } from 'vitest';
import { freshDatabaseUrl, startCluster } from './postgresCluster.ts';

async function query<T extends pg.QueryResultRow>(url: string, sql: string): Promise<T[]> {
  const client = new pg.Client({ connectionString: url });
  await client.connect();
  try {
    return (await client.query<T>(sql)).rows;
  } finally {
    await client.end();
  }
}

const accepts = (port: number) =>
  new Promise<boolean>((resolve) => {
    const socket = net.connect(port, '127.0.0.1');
    socket.once('connect', () => {
      socket.destroy();
      resolve(true);
    });
    socket.once('error', () => resolve(false));
  });

describe('the test cluster', () => {
  it('gives each caller its own empty database on a loopback-only server', async () => {
    const [first, second] = await Promise.all([freshDatabaseUrl(), freshDatabaseUrl()]);
    expect(new URL(first!).pathname).not.toBe(new URL(second!).pathname);

    await query(first!, 'CREATE TABLE kept (id int)');
    const tables = await query(second!, "SELECT tablename FROM pg_tables WHERE schemaname = 'public'");
    expect(tables).toEqual([]);

    const [{ listen_addresses: listening }] = await query<{ listen_addresses: string }>(first!, 'SHOW listen_addresses');
    expect(listening).toBe('127.0.0.1');
  });

  it('refuses a connection without the password', async () => {
    const url = new URL(inject('postgresAdminUrl'));
    url.password = '';
    await expect(query(url.toString(), 'SELECT 1')).rejects.toThrow();
    url.password = 'wrong';
    await expect(query(url.toString(), 'SELECT 1')).rejects.toThrow(/password authentication failed/);
  });

  it('runs the server as a user other than root', async () => {
    const client = new pg.Client({ connectionString: inject('postgresAdminUrl') });
    await client.connect();
    // The backend serving this connection lives only as long as the connection.
    const { uid } = await client
      .query<{ pid: number }>('SELECT pg_backend_pid() AS pid')
      .then(({ rows }) => fs.statSync(`/proc/${rows[0]!.pid}`))
      .finally(() => client.end());
    expect(uid).not.toBe(0);
    if (process.getuid?.() !== 0) expect(uid).toBe(os.userInfo().uid);
  });

  it('clears what a killed run left, and stops leaving nothing behind', async () => {
    const longAgo = new Date(Date.now() - 3600_000);
    const leftover = (withPidFile: boolean) => {
      const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'qurel-pg-'));
      fs.mkdirSync(path.join(dir, 'data'));
      if (withPidFile) fs.writeFileSync(path.join(dir, 'data/postmaster.pid'), '1\n');
      fs.utimesSync(dir, longAgo, longAgo);
      return dir;
    };
    const [dead, running, young] = [leftover(false), leftover(true), fs.mkdtempSync(path.join(os.tmpdir(), 'qurel-pg-'))];

    const cluster = await startCluster();
    expect([dead, running, young].map((dir) => fs.existsSync(dir))).toEqual([false, true, true]);
    fs.rmSync(running, { recursive: true });
    fs.rmSync(young, { recursive: true });

    expect(fs.existsSync(cluster.dir)).toBe(true);
    const port = Number(new URL(cluster.adminUrl).port);
    expect(await accepts(port)).toBe(true);

    await cluster.stop();
    expect(fs.existsSync(cluster.dir)).toBe(false);
    expect(await accepts(port)).toBe(false);
  });

  it('stops its server when the run that started it is killed outright', async () => {
    const starter = spawn(
      process.execPath,
      ['--import', 'tsx', '--input-type=module', '-e', `import { startCluster } from ${JSON.stringify(path.join(import.meta.dirname, 'postgresCluster.ts'))};
        console.log((await startCluster()).dir);
        setInterval(() => undefined, 1000);`],
      { stdio: ['ignore', 'pipe', 'inherit'] },
    );
    const dir = await new Promise<string>((resolve) => starter.stdout.once('data', (chunk: Buffer) => resolve(chunk.toString().trim())));
    try {
      const server = Number(fs.readFileSync(path.join(dir, 'data/postmaster.pid'), 'utf8').split('\n')[0]);
      expect(fs.existsSync(`/proc/${server}`)).toBe(true);
      starter.kill('SIGKILL');
      await expect.poll(() => fs.existsSync(`/proc/${server}`), { timeout: 30_000 }).toBe(false);
    } finally {
      starter.kill('SIGKILL');
      fs.rmSync(dir, { recursive: true, force: true });
    }
  }, 60_000);
});
