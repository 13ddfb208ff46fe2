// Asks an OpenAI-compatible endpoint for one answer of a declared shape: the personal data of the
// input is masked, the answer is validated with the same schema that was sent (and by the operation's
// own check), an invalid or cut-off answer is asked for once more with the reason it failed, all within
// the request's one deadline, and every failure is a value with the text the user sees.
import type OpenAI from 'openai';
import { zodResponseFormat } from 'openai/helpers/zod';
import type { z } from 'zod';
import { fail, type Failure } from '../../http/result.ts';
import type { ServiceLog } from '../../log.ts';
import { AI_DEADLINE_MS, type AiCall } from '../call.ts';
import { bounded, endpointClient, failureReason } from '../../openai/endpoint.ts';
import { Redactor } from './privacy.ts';
import { DEFAULT_TEMPERATURE, type ModelSettings } from './settings.ts';

/** What an operation's own check found in an answer of the right shape. */
export interface Checked<T> {
  /** What is wrong, in words the model is told when asked again; empty when nothing is. */
  problems: string[];
  /** The answer without the faulty parts, kept when asking again did not mend them. */
  mended: T;
}

/** One kind of question to the model: its rules and the shape of its answer. */
export interface Operation<S extends z.ZodType> {
  /** Names the answer's schema for the endpoint (letters, digits, underscores). */
  name: string;
  system: string;
  schema: S;
  /** The most tokens the answer may take; an answer cut off there is invalid. */
  maxTokens: number;
  /** Checks a well-formed answer; `mask` turns a text of the input into the form the model saw. */
  check?: (answer: z.infer<S>, mask: (text: string) => string) => Checked<z.infer<S>>;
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

type Judged<T> = { answer: T } | { problem: string; kind: string };

/** The fields a parsed answer lacks or holds in the wrong form, named by their paths in the schema. */
const fieldPaths = (issues: Array<{ path: PropertyKey[] }>): string =>
  [...new Set(issues.map((issue) => issue.path.map(String).join('.') || '（整体）'))].slice(0, 8).join('、');

function judge<S extends z.ZodType>(operation: Operation<S>, completion: OpenAI.Chat.Completions.ChatCompletion): Judged<z.infer<S>> {
  const choice = completion.choices[0];
  if (choice?.finish_reason === 'length') {
    return { kind: '被截断', problem: `回答超过了 ${operation.maxTokens} 个 token 的长度上限，被截断了。请写得更精炼，保证输出完整的 JSON` };
  }
  const content = choice?.message?.content;
  if (!content) return { kind: '没有内容', problem: '没有收到回答内容。请输出符合要求结构的 JSON' };
  let value: unknown;
  try {
    value = JSON.parse(unfenced(content));
  } catch {
    return { kind: '不是 JSON', problem: '回答不是合法的 JSON。请只输出一个符合要求结构的 JSON 对象，不要附加其他文字' };
  }
  const result = operation.schema.safeParse(value);
  if (!result.success) {
    return { kind: '结构不符', problem: `回答的 JSON 结构不符合要求，这些字段缺失或类型不对：${fieldPaths(result.error.issues)}` };
  }
  return { answer: result.data };
}

export function modelClient(settings: ModelSettings, log: ServiceLog): ModelClient {
  const deadlineMs = settings.deadlineMs ?? AI_DEADLINE_MS;
  const temperature = settings.temperature ?? DEFAULT_TEMPERATURE;
  const openai = endpointClient(settings, deadlineMs);
  const host = new URL(settings.baseURL).host;

  return {
    async ask(operation, input, call) {
      const redactor = new Redactor();
      const system = settings.jsonMode === 'json_schema'
        ? operation.system
        : `${operation.system}\n\n只输出一个 JSON 对象，符合以下 JSON Schema：\n${JSON.stringify(zodResponseFormat(operation.schema, operation.name).json_schema.schema)}`;
      const messages: OpenAI.Chat.Completions.ChatCompletionMessageParam[] = [
        { role: 'system', content: system },
        { role: 'user', content: redactor.mask(input) },
      ];
      const request = {
        model: settings.model,
        temperature,
        max_tokens: operation.maxTokens,
        response_format: settings.jsonMode === 'json_schema'
          ? zodResponseFormat(operation.schema, operation.name)
          : { type: 'json_object' as const },
      };
      const signal = call.within(deadlineMs);
      for (let attempt = 1; attempt <= ATTEMPTS; attempt += 1) {
        let completion: OpenAI.Chat.Completions.ChatCompletion;
        try {
          completion = await bounded(openai.chat.completions.create({ ...request, messages }, { signal }), signal);
        } catch (error) {
          const reason = failureReason(error, host, signal);
          log.error(`模型调用失败（${operation.name}）：${reason}`);
          return unavailable(reason);
        }
        if (completion.usage) call.report(completion.usage.total_tokens);
        const judged = judge(operation, completion);
        let problem: string;
        if ('answer' in judged) {
          const checked = operation.check?.(judged.answer, (text) => redactor.mask(text));
          if (!checked?.problems.length || attempt === ATTEMPTS) {
            call.answeredByModel();
            return redactor.restore(checked ? checked.mended : judged.answer);
          }
          problem = checked.problems.join('；');
          log.error(`模型的回答未通过检查（${operation.name}，第 ${attempt} 次）`);
        } else {
          problem = judged.problem;
          log.error(`模型的回答无效（${operation.name}，第 ${attempt} 次）：${judged.kind}`);
        }
        // Asked again with what was wrong, so that the second answer can mend it rather than repeat it.
        messages.splice(2, messages.length, { role: 'user', content: `上一次的回答无效：${problem}。请按要求重新作答。` });
      }
      return unrecognised;
    },
  };
}
