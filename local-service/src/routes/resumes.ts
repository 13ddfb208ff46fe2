import type { FastifyInstance } from 'fastify';
import { signedIn, type ServiceContext } from '../context.ts';

export function resumeRoutes(app: FastifyInstance, ctx: ServiceContext): void {
  app.get('/api/app/resumes/', signedIn(ctx, (_request, user) => ctx.stores.resumes.list(user.id)));
}
