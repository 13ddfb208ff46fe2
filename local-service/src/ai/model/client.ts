// Asks an OpenAI-compatible endpoint for one answer of a declared shape: the personal data of the
// input is masked, the answer is validated with the same schema that was sent, an invalid answer is
// asked for once more, all within the request's one deadline, and every failure is a value with the
// text the user sees.
import type OpenAI from 'openai';
import { zodResponseFormat } from 'openai/helpers/zod';
import type { z } from 'zod';
import { fail, type Failure } from '../../http/result.ts';
import type { ServiceLog } from '../../log.ts';
import { AI_DEADLINE_MS, type AiCall } from '../call.ts';
import { bounded, endpointClient, failureReason } from '../../openai/endpoint.ts';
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

const ATTEMPTS = 2;
/** An answer that is still not of the declared shape when asked twice. */
export const unrecognised: Failure = fail(502, 'AI 返回的内容无法识别，请重试');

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

export function modelClient(settings: ModelSettings, log: ServiceLog): ModelClient {
  const deadlineMs = settings.deadlineMs ?? AI_DEADLINE_MS;
  const openai = endpointClient(settings, deadlineMs);
  const host = new URL(settings.baseURL).host;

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
      const signal = call.within(deadlineMs);
      for (let attempt = 1; attempt <= ATTEMPTS; attempt += 1) {
        let completion: OpenAI.Chat.Completions.ChatCompletion;
        try {
          completion = await bounded(openai.chat.completions.create(request, { signal }), signal);
        } catch (error) {
          const reason = failureReason(error, host, signal);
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
