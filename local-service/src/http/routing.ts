import type { FastifyReply, FastifyRequest } from 'fastify';
import { envelopeCode, fail, isFailure, type Failure } from './result.ts';
import type { TokenIssuer } from './tokens.ts';
import type { UsersStore } from '../store/users.ts';
import type { UserRecord } from '../../../interface/service/records.ts';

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
  const record = users.get(userId);
  return record ? { id: userId, record } : SIGNED_OUT;
}

type Outcome<T> = T | Failure | Promise<T | Failure>;

export function guarded<T>(
  tokens: TokenIssuer,
  users: UsersStore,
  handler: (request: FastifyRequest, user: SignedInUser) => Outcome<T>,
) {
  return async (request: FastifyRequest, reply: FastifyReply) => {
    const user = await authenticate(request, tokens, users);
    if (isFailure(user)) return sendResult(reply, user);
    return sendResult(reply, await handler(request, user));
  };
}

export function unguarded<T>(handler: (request: FastifyRequest) => Outcome<T>) {
  return async (request: FastifyRequest, reply: FastifyReply) => sendResult(reply, await handler(request));
}
