// Asks an OpenAI-compatible endpoint for one answer of a declared shape: the personal data of the
// input is masked, the answer is validated with the same schema that was sent, an invalid answer is
// asked for once more, and every failure is a value with the text the user sees.
import OpenAI, { APIConnectionError, APIConnectionTimeoutError, APIError, APIUserAbortError } from 'openai';
import { zodResponseFormat } from 'openai/helpers/zod';
import type { z } from 'zod';
import { fail, type Failure } from '../../http/result.ts';
import type { ServiceLog } from '../../log.ts';
import type { AiCall } from '../call.ts';
import { Redactor } from './privacy.ts';
import type { ModelSettings } from './settings.ts';

/** One kind of question to the model: its rules and the shape of its answer. */
export interface Operation<S extends z.ZodType> {
  /** Names the answer's schema for the endpoint (letters, digits, underscores). */
  name: string;
  system: string;
  schema: S;
}

export interface ModelClient {
  /** The answer to `input` (the user message) in the operation's shape, or a failure to show. */
  ask<S extends z.ZodType>(operation: Operation<S>, input: string, call: AiCall): Promise<z.infer<S> | Failure>;
}

export const CHAT_TIME_LIMIT_MS = 90_000;
const ATTEMPTS = 2;
/** An answer that is still not of the declared shape when asked twice. */
export const unrecognised: Failure = fail(502, 'AI 返回的内容无法识别，请重试');
const REASON_MAX = 200;

export const unavailable = (reason: string): Failure => fail(502, `AI 服务暂时不可用：${reason}`);

/** The answer text without a Markdown code fence some endpoints wrap JSON in. */
const unfenced = (content: string): string => content.trim().replace(/^```(?:json)?\s*([\s\S]*?)\s*```$/i, '$1');

function validate<S extends z.ZodType>(schema: S, content: string | null | undefined): z.infer<S> | null {
  if (!content) return null;
  let value: unknown;
  try {
    value = JSON.parse(unfenced(content));
  } catch {
    return null;
  }
  const result = schema.safeParse(value);
  return result.success ? result.data : null;
}

/** The SDK's client of an OpenAI-compatible endpoint; it retries 429 and 5xx answers by itself. */
export function endpointClient(endpoint: { baseURL: string; apiKey: string }, timeout: number): OpenAI {
  return new OpenAI({
    baseURL: endpoint.baseURL,
    // The SDK insists on a key; a model server on the same machine usually takes none.
    apiKey: endpoint.apiKey || 'none',
    organization: null,
    project: null,
    timeout,
    logLevel: 'off',
  });
}

/** Why a request to an endpoint failed, in words safe to show: never the key, never more than a line. */
export function failureReason(error: unknown, host: string, apiKey: string): string {
  if (error instanceof APIUserAbortError) return '请求已取消';
  if (error instanceof APIConnectionTimeoutError) return '请求超时';
  if (error instanceof APIConnectionError) return `无法连接到 ${host}`;
  let detail: string;
  if (error instanceof APIError) {
    const message = (error.error as { message?: unknown } | undefined)?.message;
    detail = `服务返回 HTTP ${error.status}${typeof message === 'string' && message ? `：${message}` : ''}`;
  } else {
    detail = error instanceof Error ? error.message : String(error);
  }
  const scrubbed = apiKey ? detail.split(apiKey).join('***') : detail;
  return scrubbed.replace(/\s+/g, ' ').trim().slice(0, REASON_MAX);
}

export function modelClient(settings: ModelSettings, log: ServiceLog): ModelClient {
  const openai = endpointClient(settings, CHAT_TIME_LIMIT_MS);
  const host = new URL(settings.baseURL).host;

  const reasonOf = (error: unknown) => failureReason(error, host, settings.apiKey);

  return {
    async ask(operation, input, call) {
      const redactor = new Redactor();
      const system = settings.jsonMode === 'json_schema'
        ? operation.system
        : `${operation.system}\n\n只输出一个 JSON 对象，符合以下 JSON Schema：\n${JSON.stringify(zodResponseFormat(operation.schema, operation.name).json_schema.schema)}`;
      const request = {
        model: settings.model,
        messages: [
          { role: 'system' as const, content: system },
          { role: 'user' as const, content: redactor.mask(input) },
        ],
        response_format: settings.jsonMode === 'json_schema'
          ? zodResponseFormat(operation.schema, operation.name)
          : { type: 'json_object' as const },
      };
      for (let attempt = 1; attempt <= ATTEMPTS; attempt += 1) {
        let completion: OpenAI.Chat.Completions.ChatCompletion;
        try {
          completion = await openai.chat.completions.create(request, { signal: call.signal });
        } catch (error) {
          const reason = reasonOf(error);
          log.error(`模型调用失败（${operation.name}）：${reason}`);
          return unavailable(reason);
        }
        if (completion.usage) call.report(completion.usage.total_tokens);
        const answer = validate(operation.schema, completion.choices[0]?.message?.content);
        if (answer !== null) return redactor.restore(answer);
        log.error(`模型的回答不符合格式（${operation.name}，第 ${attempt} 次）`);
      }
      return unrecognised;
    },
  };
}
