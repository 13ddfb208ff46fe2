// A stand-in model's answer to any structured request: a value of the JSON schema the request declares,
// with scores that depend on what was asked, so that a run through a model endpoint has figures to print.
import { createHash } from 'node:crypto';
import { chatReply, type ReceivedRequest, type Reply } from '../modelServer.ts';

type Schema = {
  type?: string | string[];
  properties?: Record<string, Schema>;
  items?: Schema;
  minItems?: number;
  enum?: unknown[];
  const?: unknown;
  anyOf?: Schema[];
  oneOf?: Schema[];
  $ref?: string;
  minimum?: number;
  maximum?: number;
  minLength?: number;
  $defs?: Record<string, Schema>;
  definitions?: Record<string, Schema>;
};

/** A value of `schema`; numbers fall between its bounds at a point picked by `seed` (0 to 1). */
export function sampleOf(schema: Schema, root: Schema, seed: number): unknown {
  if (schema.$ref) {
    const name = schema.$ref.split('/').pop()!;
    return sampleOf((root.$defs ?? root.definitions ?? {})[name] ?? {}, root, seed);
  }
  if (schema.const !== undefined) return schema.const;
  if (schema.enum) return schema.enum[0];
  const choice = schema.anyOf ?? schema.oneOf;
  if (choice) return sampleOf(choice.find((option) => option.type !== 'null') ?? choice[0], root, seed);
  const type = Array.isArray(schema.type) ? schema.type.find((kind) => kind !== 'null') : schema.type;
  switch (type) {
    case 'object':
      return Object.fromEntries(Object.entries(schema.properties ?? {}).map(([key, property]) => [key, sampleOf(property, root, seed)]));
    case 'array':
      return Array.from({ length: Math.max(1, schema.minItems ?? 0) }, () => sampleOf(schema.items ?? {}, root, seed));
    case 'number':
    case 'integer': {
      const [low, high] = [schema.minimum ?? 0, schema.maximum ?? 100];
      return Math.round(low + (high - low) * seed);
    }
    case 'boolean':
      return false;
    case 'null':
      return null;
    default:
      return '回答围绕问题展开'.padEnd(schema.minLength ?? 0, '。');
  }
}

/** Answers a chat completion with a value of the schema in its `response_format`. */
export function schemaReply(request: ReceivedRequest): Reply {
  const body = request.json as { messages?: Array<{ content?: unknown }>; response_format?: { json_schema?: { schema?: Schema } } } | null;
  const schema = body?.response_format?.json_schema?.schema ?? { type: 'object' };
  const asked = JSON.stringify(body?.messages ?? []);
  const seed = createHash('sha256').update(asked).digest()[0] / 255;
  return chatReply(sampleOf(schema, schema, seed));
}
