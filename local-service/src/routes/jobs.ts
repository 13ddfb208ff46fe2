import type { FastifyInstance } from 'fastify';
import { signedIn, type ServiceContext } from '../context.ts';

export function jobRoutes(app: FastifyInstance, ctx: ServiceContext): void {
  app.get('/api/app/jobs/', signedIn(ctx, (_request, user) => ctx.stores.jobs.list(user.id)));
}
