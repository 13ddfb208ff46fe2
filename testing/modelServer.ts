// A small OpenAI-protocol server on loopback, started by tests in place of a hosted model, recogniser
// or speech service. Every request is logged; replies are scripted per path (the part after `/v1`).
import http from 'node:http';
import type { AddressInfo } from 'node:net';

export interface ReceivedRequest {
  method: string;
  /** Path after the `/v1` base, e.g. `/chat/completions`. */
  path: string;
  headers: http.IncomingHttpHeaders;
  /** The body parsed as JSON when it was sent as JSON, else null; `raw` holds the bytes either way. */
  json: unknown;
  raw: Buffer;
  /** Settles when the connection of this request has closed: answered, or given up by the client. */
  closed: Promise<void>;
}

export type Reply =
  | { status?: number; json: unknown; headers?: Record<string, string> }
  | { status?: number; body: Buffer | string; contentType: string }
  /** Closes the connection without an answer, like a server that dies mid-request. */
  | { hangUp: true }
  /** Never answers, like a server that hangs. */
  | { hold: true };

export type Responder = (request: ReceivedRequest) => Reply | Promise<Reply>;

export interface ModelServer {
  /** The base URL to configure, ending in `/v1`. */
  baseURL: string;
  /** Every request received, oldest first. */
  requests: ReceivedRequest[];
  /** Requests received on one path. */
  requestsTo(path: string): ReceivedRequest[];
  /** One-off replies for a path, answered in order before its standing responder. */
  queue(path: string, ...replies: Reply[]): void;
  /** The standing responder of a path, used when its queue is empty. */
  on(path: string, responder: Responder): void;
  /** Forgets the log, the queues and the responders. */
  reset(): void;
  close(): Promise<void>;
}

const notScripted = (path: string): Reply => ({ status: 404, json: { error: { message: `no reply scripted for ${path}`, type: 'invalid_request_error' } } });

export async function startModelServer(): Promise<ModelServer> {
  const requests: ReceivedRequest[] = [];
  const queues = new Map<string, Reply[]>();
  const responders = new Map<string, Responder>();

  const server = http.createServer((request, response) => {
    const chunks: Buffer[] = [];
    request.on('data', (chunk: Buffer) => chunks.push(chunk));
    request.on('end', async () => {
      const raw = Buffer.concat(chunks);
      const url = new URL(request.url ?? '/', 'http://127.0.0.1');
      const path = url.pathname.replace(/^\/v1(?=\/)/, '');
      let json: unknown = null;
      if (/json/.test(request.headers['content-type'] ?? '')) {
        try {
          json = JSON.parse(raw.toString('utf8'));
        } catch {
          json = null;
        }
      }
      const closed = new Promise<void>((resolve) => response.once('close', resolve));
      const received: ReceivedRequest = { method: request.method ?? 'GET', path, headers: request.headers, json, raw, closed };
      requests.push(received);
      const queued = queues.get(path)?.shift();
      const reply = queued ?? (await (responders.get(path) ?? (() => notScripted(path)))(received));
      if ('hangUp' in reply) {
        request.socket.destroy();
      } else if ('hold' in reply) {
        // Left open until the client gives up or the server closes.
      } else if ('json' in reply) {
        response.writeHead(reply.status ?? 200, { ...reply.headers, 'Content-Type': 'application/json' }).end(JSON.stringify(reply.json));
      } else {
        response.writeHead(reply.status ?? 200, { 'Content-Type': reply.contentType }).end(reply.body);
      }
    });
  });
  await new Promise<void>((resolve) => server.listen(0, '127.0.0.1', resolve));
  const { port } = server.address() as AddressInfo;

  return {
    baseURL: `http://127.0.0.1:${port}/v1`,
    requests,
    requestsTo: (path) => requests.filter((request) => request.path === path),
    queue(path, ...replies) {
      queues.set(path, [...(queues.get(path) ?? []), ...replies]);
    },
    on(path, responder) {
      responders.set(path, responder);
    },
    reset() {
      requests.length = 0;
      queues.clear();
      responders.clear();
    },
    close: () =>
      new Promise<void>((resolve) => {
        server.closeAllConnections();
        server.close(() => resolve());
      }),
  };
}

export interface TokenUsage {
  prompt_tokens: number;
  completion_tokens: number;
}

/** A chat completion whose message is `content`, given as text or as a value sent as its JSON. */
export function chatReply(content: unknown, usage: TokenUsage = { prompt_tokens: 100, completion_tokens: 20 }): Reply {
  return {
    json: {
      id: 'chatcmpl-test',
      object: 'chat.completion',
      created: Math.floor(Date.now() / 1000),
      model: 'test-model',
      choices: [
        {
          index: 0,
          message: { role: 'assistant', content: typeof content === 'string' ? content : JSON.stringify(content), refusal: null },
          finish_reason: 'stop',
          logprobs: null,
        },
      ],
      usage: { ...usage, total_tokens: usage.prompt_tokens + usage.completion_tokens },
    },
  };
}

/** An error answer in the protocol's form. */
export function errorReply(status: number, message: string): Reply {
  return { status, json: { error: { message, type: 'api_error', code: null } } };
}

/** The fields of a multipart request (an audio upload), files as `File`s. */
export function formOf(request: ReceivedRequest): Promise<FormData> {
  return new Response(new Uint8Array(request.raw), { headers: { 'Content-Type': String(request.headers['content-type'] ?? '') } }).formData();
}

/** A transcription of `/audio/transcriptions`. */
export const transcriptionReply = (text: string): Reply => ({ json: { text } });

/** Synthesized speech of `/audio/speech`. */
export const speechReply = (audio: Buffer, contentType = 'audio/mpeg'): Reply => ({ body: audio, contentType });
