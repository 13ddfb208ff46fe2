import type { FastifyInstance } from 'fastify';
import { params, signedIn, type ServiceContext } from '../context.ts';
import { pathId } from '../http/reader.ts';
import { notFound } from '../http/result.ts';

export function noticeRoutes(app: FastifyInstance, ctx: ServiceContext): void {
  const { notices } = ctx.stores;
  const missing = notFound('通知');

  app.get('/api/app/notices/', signedIn(ctx, (_request, user) => notices.list(user.id)));

  app.get(
    '/api/app/notices/:id/',
    signedIn(ctx, async (request, user) => {
      const id = pathId(params(request).id);
      return (id !== null && (await notices.open(user.id, id))) || missing;
    }),
  );

  app.delete(
    '/api/app/notices/:id/',
    signedIn(ctx, async (request, user) => {
      const id = pathId(params(request).id);
      return id !== null && (await notices.remove(user.id, id)) ? null : missing;
    }),
  );
}
