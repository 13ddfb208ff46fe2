// The processes of a host started by a test or a bench: found by a tag in the host's environment.
import { readdirSync, readFileSync } from 'node:fs';

/** The environment variable that carries the tag; pass `{ [TAG]: value }` to the session. */
export const TAG = 'QUREL_PROCESS_TAG';

export interface ProcessInfo {
  pid: number;
  parent: number;
  name: string;
  /** CPU time so far, user and system, in clock ticks. */
  ticks: number;
}

export function processes(): ProcessInfo[] {
  const found: ProcessInfo[] = [];
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = readFileSync(`/proc/${entry}/stat`, 'utf8');
      const fields = stat.slice(stat.lastIndexOf(') ') + 2).split(' ');
      const name = stat.slice(stat.indexOf('(') + 1, stat.lastIndexOf(')'));
      found.push({ pid: Number(entry), parent: Number(fields[1]), name, ticks: Number(fields[11]) + Number(fields[12]) });
    } catch {
      // the process ended while being looked at
    }
  }
  return found;
}

/** The host process carrying this tag, if it runs. */
export function hostPid(tag: string): number | undefined {
  for (const { pid } of processes()) {
    try {
      const program = readFileSync(`/proc/${pid}/cmdline`, 'utf8').split('\0')[0];
      if (!program.split('/').pop()?.startsWith('qurel-')) continue;
      if (readFileSync(`/proc/${pid}/environ`, 'utf8').split('\0').includes(`${TAG}=${tag}`)) return pid;
    } catch {
      // the process ended while being looked at
    }
  }
  return undefined;
}

/** The processes below a process, at any depth. */
export function descendants(root: number): ProcessInfo[] {
  const all = processes();
  const below = new Set([root]);
  for (let size = 0; size !== below.size; ) {
    size = below.size;
    for (const p of all) if (below.has(p.parent)) below.add(p.pid);
  }
  return all.filter((p) => p.pid !== root && below.has(p.pid));
}

/** A value of the process's environment. */
export function environmentOf(pid: number, name: string): string | undefined {
  const entry = readFileSync(`/proc/${pid}/environ`, 'utf8').split('\0').find((line) => line.startsWith(`${name}=`));
  return entry?.slice(name.length + 1);
}

/** One field of /proc/<pid>/<file> in KiB (such as `Pss:` of smaps_rollup); 0 once the process has ended. */
export function processKib(pid: number, file: string, field: string): number {
  try {
    const line = readFileSync(`/proc/${pid}/${file}`, 'utf8').split('\n').find((l) => l.startsWith(field));
    return Number(line?.slice(field.length).trim().split(/\s+/)[0] ?? 0);
  } catch {
    return 0;
  }
}

/** One field as `processKib`, summed over a process and those below it. */
export function summedKib(root: number, file: string, field: string): number {
  return [root, ...descendants(root).map((p) => p.pid)].reduce((total, pid) => total + processKib(pid, file, field), 0);
}
