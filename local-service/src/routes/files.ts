import { createReadStream } from 'node:fs';
import fs from 'node:fs/promises';
import path from 'node:path';
import type { RouteGroup } from '../context.ts';
import { kindOfExtension, MIME, servedName } from '../files/kinds.ts';
import { notFound } from '../http/result.ts';
import { sendResult } from '../http/routing.ts';

/**
 * An RFC 5987 value: encodeURIComponent leaves ' ( ) * ! unescaped, and of those only ! is allowed there
 * (a ' would end the charset part early).
 */
export function extendedValue(text: string): string {
  return `UTF-8''${encodeURIComponent(text).replace(/['()*]/g, (c) => `%${c.charCodeAt(0).toString(16).toUpperCase()}`)}`;
}

/**
 * Uploaded resume files, served without the sign-in header (the page and the desktop host load
 * them by plain GET): the 128-bit random token in the address is what grants access.
 */
export const fileRoutes: RouteGroup = async (app, { ctx }) => {
  app.get('/:token/:name', async (request, reply) => {
    const { token } = request.params as { token: string };
    const file = /^[0-9a-f]{32}$/.test(token) ? await ctx.stores.resumes.fileByToken(token) : null;
    const kind = file ? kindOfExtension(path.extname(file.fileName).slice(1)) : null;
    if (!file || !kind) return sendResult(reply, notFound('文件'));
    const location = path.join(ctx.filesDir, path.basename(file.fileName));
    const stat = await fs.stat(location).catch(() => null);
    if (!stat) return sendResult(reply, notFound('文件'));
    return reply
      .header('Content-Type', MIME[kind])
      .header('Content-Length', stat.size)
      .header('Content-Disposition', `inline; filename*=${extendedValue(servedName(file.name, kind))}`)
      .header('X-Content-Type-Options', 'nosniff')
      // Whatever the bytes hold, they never run as a page of the service's origin.
      .header('Content-Security-Policy', 'sandbox')
      .header('Cache-Control', 'private, no-cache')
      .send(createReadStream(location));
  });
};
