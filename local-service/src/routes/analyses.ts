import type { FastifyInstance } from 'fastify';
import { signedIn, type ServiceContext } from '../context.ts';

export function analysisRoutes(app: FastifyInstance, ctx: ServiceContext): void {
  app.get('/api/app/analyses/', signedIn(ctx, (_request, user) => ctx.stores.analyses.list(user.id)));
}
