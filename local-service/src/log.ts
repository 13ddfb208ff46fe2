/** Plain-text service log: one line per event, so the SMS code line is easy to read and grep. */
export interface ServiceLog {
  info(message: string): void;
  error(message: string, error?: unknown): void;
}

const stamp = () => new Date().toISOString();

export const consoleLog: ServiceLog = {
  info: (message) => process.stdout.write(`${stamp()} ${message}\n`),
  error: (message, error) =>
    process.stderr.write(`${stamp()} ${message}${error instanceof Error ? `: ${error.stack ?? error.message}` : ''}\n`),
};

export const silentLog: ServiceLog = { info: () => undefined, error: () => undefined };
