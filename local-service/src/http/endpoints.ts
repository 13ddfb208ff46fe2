import type { FastifyInstance, FastifyReply, FastifyRequest, RouteHandlerMethod, RouteShorthandOptions } from 'fastify';
import {
  DEV_ENDPOINTS,
  ENDPOINTS,
  type AnswerOf,
  type BodyOf,
  type DevEndpointKey,
  type EndpointKey,
  type ParamsOf,
} from '../../../contract/endpoints.ts';
import type { UsersStore } from '../store/users.ts';
import { readBody, type BodyReader } from './reader.ts';
import type { Failure } from './result.ts';
import { guarded, unguarded, type SignedInUser } from './routing.ts';
import type { TokenIssuer } from './tokens.ts';

/** A call of the endpoint map: relative to `/api/app/`, or to `/dev/` for the development calls. */
export type Key = EndpointKey | DevEndpointKey;

declare const endpoint: unique symbol;

/** A request of the endpoint `K`: its path parameters as sent, its body read through `bodyOf`. */
export type EndpointRequest<K extends Key> = FastifyRequest<{ Params: { [Name in keyof ParamsOf<K>]: string } }> & {
  readonly [endpoint]?: K;
};

/** The body of a request, read member by member as its endpoint declares it. */
export const bodyOf = <K extends Key>(request: EndpointRequest<K>): BodyReader<BodyOf<K>> => readBody(request.body);

type Outcome<T> = T | Failure | Promise<T | Failure>;

/** The reply is handed over only to watch for a client that goes away (see `aiCall`); the answer is sent for the handler. */
export type SignedInHandler<K extends Key> = (request: EndpointRequest<K>, user: SignedInUser, reply: FastifyReply) => Outcome<AnswerOf<K>>;
export type OpenHandler<K extends Key> = (request: EndpointRequest<K>) => Outcome<AnswerOf<K>>;

/** Registers the routes of a group, each under the method and path of its endpoint. */
export interface Endpoints {
  signedIn<K extends Key>(key: K, handler: SignedInHandler<K>, options?: RouteShorthandOptions): void;
  /** An endpoint answered without a sign-in. */
  open<K extends Key>(key: K, handler: OpenHandler<K>): void;
}

const declared = (key: Key) =>
  Object.hasOwn(ENDPOINTS, key) ? ENDPOINTS[key as EndpointKey] : Object.hasOwn(DEV_ENDPOINTS, key) ? DEV_ENDPOINTS[key as DevEndpointKey] : undefined;

export function endpoints(app: FastifyInstance, auth: { tokens: TokenIssuer; stores: { users: UsersStore } }): Endpoints {
  const register = (key: Key, open: boolean, handler: RouteHandlerMethod, options: RouteShorthandOptions = {}) => {
    const entry = declared(key);
    // The map says which calls there are and which need a sign-in; a route that disagrees must not start.
    if (!entry) throw new Error(`${key} is not in the endpoint map`);
    if (entry.open !== open) throw new Error(`${key} is ${entry.open ? 'open' : 'signed-in'} in the endpoint map`);
    const space = key.indexOf(' ');
    app.route({ ...options, method: key.slice(0, space), url: `/${key.slice(space + 1)}`, handler });
  };
  // Each handler is registered for its own endpoint, so the request it is given is that endpoint's.
  return {
    signedIn: (key, handler, options) => register(key, false, guarded(auth.tokens, auth.stores.users, handler as unknown as Parameters<typeof guarded>[2]), options),
    open: (key, handler) => register(key, true, unguarded(handler as unknown as Parameters<typeof unguarded>[0])),
  };
}
