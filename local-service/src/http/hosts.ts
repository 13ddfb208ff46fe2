import type { FastifyInstance } from 'fastify';
import { fail } from './result.ts';
import { sendResult } from './routing.ts';

const LOOPBACK_NAMES = ['127.0.0.1', 'localhost', '[::1]'];

/** The name part of a Host header, lower-cased: a port after it is dropped, an IPv6 address keeps its brackets. */
export function hostName(header: string): string {
  const value = header.trim().toLowerCase();
  const end = value.startsWith('[') ? value.indexOf(']') + 1 : value.lastIndexOf(':');
  return end > 0 ? value.slice(0, end) : value;
}

/**
 * Answers only requests addressed to a loopback name or to one of the configured public names. A web
 * page of another site whose name has been made to resolve to this machine (DNS rebinding) still sends
 * its own name, and is refused before any route runs.
 */
export function acceptOnlyKnownHosts(app: FastifyInstance, publicHosts: readonly string[]): void {
  const accepted = new Set([...LOOPBACK_NAMES, ...publicHosts.map(hostName)]);
  app.addHook('onRequest', async (request, reply) => {
    const header = request.headers.host;
    if (header !== undefined && accepted.has(hostName(header))) return;
    return sendResult(reply, fail(421, '请求的主机名不在本服务的名称之内'));
  });
}
