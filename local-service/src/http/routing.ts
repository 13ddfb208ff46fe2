import type { FastifyInstance, FastifyReply, FastifyRequest, onRequestHookHandler } from 'fastify';
import { envelopeCode, fail, isFailure, type Failure } from './result.ts';
import type { TokenIssuer } from './tokens.ts';
import type { UsersStore } from '../store/users.ts';
import type { UserRecord } from '../../../contract/records/account.ts';

export interface SignedInUser {
  id: number;
  record: UserRecord;
}

export function sendResult(reply: FastifyReply, result: unknown): FastifyReply {
  if (isFailure(result)) {
    return reply.code(result.status).send({ code: envelopeCode(result.status), msg: result.msg, data: null });
  }
  return reply.code(200).send({ code: 2000, msg: 'success', data: result === undefined ? null : result });
}

const SIGNED_OUT = fail(401, '登录状态已失效，请重新登录');

/** Reads `Authorization: JWT <token>` (Bearer accepted too) and checks the user still exists. */
export async function authenticate(
  request: FastifyRequest,
  tokens: TokenIssuer,
  users: UsersStore,
): Promise<SignedInUser | Failure> {
  const header = request.headers.authorization;
  const match = typeof header === 'string' ? /^(?:JWT|Bearer)\s+(\S+)$/i.exec(header.trim()) : null;
  if (!match) return fail(401, '请先登录');
  const userId = await tokens.verify(match[1]);
  if (userId === null) return SIGNED_OUT;
  // A deleted account's tokens stop working at once: the user row is gone.
  const record = await users.get(userId);
  return record ? { id: userId, record } : SIGNED_OUT;
}

type Outcome<T> = T | Failure | Promise<T | Failure>;

interface TokenCheck {
  tokens: TokenIssuer;
  users: UsersStore;
}

const TOKEN_CHECK = Symbol('token check');
const checkedUsers = new WeakMap<FastifyRequest, SignedInUser>();

/** A handler that needs a signed-in user; its token is checked by the hook of `checkTokensFirst`. */
export function guarded<T>(
  tokens: TokenIssuer,
  users: UsersStore,
  handler: (request: FastifyRequest, user: SignedInUser, reply: FastifyReply) => Outcome<T>,
) {
  const route = async (request: FastifyRequest, reply: FastifyReply) => {
    const user = checkedUsers.get(request);
    if (!user) return sendResult(reply, SIGNED_OUT);
    return sendResult(reply, await handler(request, user, reply));
  };
  const check: TokenCheck = { tokens, users };
  return Object.assign(route, { [TOKEN_CHECK]: check });
}

/**
 * Checks the token of every signed-in route registered after this call as its request arrives,
 * so nobody without a valid token makes the service read or parse a body.
 */
export function checkTokensFirst(app: FastifyInstance): void {
  app.addHook('onRoute', (route) => {
    const check = (route.handler as { [TOKEN_CHECK]?: TokenCheck })[TOKEN_CHECK];
    if (!check) return;
    const onRequest: onRequestHookHandler = async (request, reply) => {
      const user = await authenticate(request, check.tokens, check.users);
      if (isFailure(user)) return sendResult(reply, user);
      checkedUsers.set(request, user);
      return undefined;
    };
    route.onRequest = [...[route.onRequest ?? []].flat(), onRequest];
  });
}

export function unguarded<T>(handler: (request: FastifyRequest) => Outcome<T>) {
  return async (request: FastifyRequest, reply: FastifyReply) => sendResult(reply, await handler(request));
}
