import type { FastifyInstance } from 'fastify';
import { signedIn, type ServiceContext } from '../context.ts';

export function questionRoutes(app: FastifyInstance, ctx: ServiceContext): void {
  app.get('/api/app/questions/', signedIn(ctx, (_request, user) => ctx.stores.questions.list(user.id)));
}
