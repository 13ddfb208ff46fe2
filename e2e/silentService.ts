// A service that accepts every connection and never says a word, as a hung service does: requests
// to it neither fail nor answer.
import net from 'node:net';

export interface SilentService {
  /** The API root on it, as the page is configured with. */
  base: string;
  /** How many connections it has accepted so far. */
  connections(): number;
  close(): Promise<void>;
}

export async function startSilentService(): Promise<SilentService> {
  const sockets = new Set<net.Socket>();
  let accepted = 0;
  const server = net.createServer((socket) => {
    accepted += 1;
    sockets.add(socket);
    socket.on('error', () => undefined);
    socket.on('close', () => sockets.delete(socket));
  });
  await new Promise<void>((resolve) => server.listen(0, '127.0.0.1', resolve));
  const { port } = server.address() as net.AddressInfo;
  return {
    base: `http://127.0.0.1:${port}/api/app/`,
    connections: () => accepted,
    close: () =>
      new Promise<void>((resolve) => {
        for (const socket of sockets) socket.destroy();
        server.close(() => resolve());
      }),
  };
}
