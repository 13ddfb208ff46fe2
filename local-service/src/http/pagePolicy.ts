import type { FastifyInstance } from 'fastify';

/**
 * The policy the page runs under in a browser: scripts, styles and workers only from the service's own
 * origin (an injected script does not run), images and sound also from data: and blob: addresses the page
 * makes itself, images also from https hosts, requests only to the service, and never inside another
 * site's frame.
 */
export const PAGE_POLICY = [
  "default-src 'self'",
  "script-src 'self'",
  "style-src 'self'",
  "worker-src 'self'",
  "font-src 'self'",
  // A resume's photo may be an address on any https host (smart-fill answers one).
  "img-src 'self' data: blob: https:",
  "media-src 'self' data: blob:",
  "connect-src 'self'",
  "object-src 'none'",
  "base-uri 'none'",
  "form-action 'none'",
  "frame-ancestors 'none'",
].join('; ');

/** Every answer: never sniffed, never framed, and under the page policy unless it brings its own. */
export function answerUnderPagePolicy(app: FastifyInstance): void {
  app.addHook('onSend', async (_request, reply, payload) => {
    if (!reply.hasHeader('Content-Security-Policy')) reply.header('Content-Security-Policy', PAGE_POLICY);
    reply.header('X-Content-Type-Options', 'nosniff');
    reply.header('X-Frame-Options', 'DENY');
    return payload;
  });
}
