import { params, signedIn, type RouteGroup } from '../context.ts';
import { pathId } from '../http/reader.ts';
import { notFound } from '../http/result.ts';

export const noticeRoutes: RouteGroup = async (app, { ctx }) => {
  const { notices } = ctx.stores;
  const missing = notFound('通知');

  app.get('/notices/', signedIn(ctx, (_request, user) => notices.list(user.id)));

  app.get(
    '/notices/:id/',
    signedIn(ctx, async (request, user) => {
      const id = pathId(params(request).id);
      return (id !== null && (await notices.open(user.id, id))) || missing;
    }),
  );

  app.delete(
    '/notices/:id/',
    signedIn(ctx, async (request, user) => {
      const id = pathId(params(request).id);
      return id !== null && (await notices.remove(user.id, id)) ? null : missing;
    }),
  );
};
