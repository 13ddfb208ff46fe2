import type { RouteGroup } from '../context.ts';
import { endpoints } from '../http/endpoints.ts';
import { pathId } from '../http/reader.ts';
import { notFound } from '../http/result.ts';

export const noticeRoutes: RouteGroup = async (app, { ctx }) => {
  const { signedIn } = endpoints(app, ctx);
  const { notices } = ctx.stores;
  const missing = notFound('通知');

  signedIn('GET notices/', (_request, user) => notices.list(user.id));

  signedIn('GET notices/:id/', async (request, user) => {
    const id = pathId(request.params.id);
    return (id !== null && (await notices.open(user.id, id))) || missing;
  });

  signedIn('DELETE notices/:id/', async (request, user) => {
    const id = pathId(request.params.id);
    return id !== null && (await notices.remove(user.id, id)) ? null : missing;
  });
};
