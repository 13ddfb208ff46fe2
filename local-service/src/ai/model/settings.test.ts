import { describe, expect, it } from 'vitest';
import { modelSettingsFromEnv } from './settings.ts';

describe('model settings', () => {
  it.each([
    ['nothing set: the rule-based engine', {}, null],
    ['only a key: still the rule-based engine', { LOCAL_SERVICE_AI_API_KEY: 'sk-x' }, null],
    [
      'a hosted endpoint',
      { LOCAL_SERVICE_AI_BASE_URL: 'https://api.example.com/v1', LOCAL_SERVICE_AI_API_KEY: ' sk-x ', LOCAL_SERVICE_AI_MODEL: 'chat-model' },
      { baseURL: 'https://api.example.com/v1', apiKey: 'sk-x', model: 'chat-model', jsonMode: 'json_schema', deadlineMs: 120_000, temperature: 0.2 },
    ],
    [
      'a model server on the same machine, without a key, taking only JSON objects',
      { LOCAL_SERVICE_AI_BASE_URL: 'http://127.0.0.1:11434/v1', LOCAL_SERVICE_AI_MODEL: 'qwen2.5:7b', LOCAL_SERVICE_AI_JSON_MODE: 'json_object' },
      { baseURL: 'http://127.0.0.1:11434/v1', apiKey: '', model: 'qwen2.5:7b', jsonMode: 'json_object', deadlineMs: 120_000, temperature: 0.2 },
    ],
    [
      'a slow model server given a shorter deadline',
      { LOCAL_SERVICE_AI_BASE_URL: 'http://127.0.0.1:11434/v1', LOCAL_SERVICE_AI_MODEL: 'qwen2.5:7b', LOCAL_SERVICE_AI_TIMEOUT_MS: ' 45000 ' },
      { baseURL: 'http://127.0.0.1:11434/v1', apiKey: '', model: 'qwen2.5:7b', jsonMode: 'json_schema', deadlineMs: 45_000, temperature: 0.2 },
    ],
    [
      'a deployer who wants steadier judgements',
      { LOCAL_SERVICE_AI_BASE_URL: 'https://api.example.com/v1', LOCAL_SERVICE_AI_MODEL: 'm', LOCAL_SERVICE_AI_TEMPERATURE: ' 0 ' },
      { baseURL: 'https://api.example.com/v1', apiKey: '', model: 'm', jsonMode: 'json_schema', deadlineMs: 120_000, temperature: 0 },
    ],
  ])('%s', (_case, env, settings) => {
    expect(modelSettingsFromEnv(env)).toEqual(settings);
  });

  it.each<[string, NodeJS.ProcessEnv, string]>([
    ['a base URL without a model', { LOCAL_SERVICE_AI_BASE_URL: 'https://api.example.com/v1' }, 'must be set together'],
    ['a model without a base URL', { LOCAL_SERVICE_AI_MODEL: 'chat-model' }, 'must be set together'],
    ['a base URL that is no URL', { LOCAL_SERVICE_AI_BASE_URL: 'api.example.com', LOCAL_SERVICE_AI_MODEL: 'm' }, 'must be an http(s) URL'],
    ['a base URL of another scheme', { LOCAL_SERVICE_AI_BASE_URL: 'file:///etc/passwd', LOCAL_SERVICE_AI_MODEL: 'm' }, 'must be an http(s) URL'],
    ['a key inside the base URL', { LOCAL_SERVICE_AI_BASE_URL: 'https://user:sk-secret@api.example.com/v1', LOCAL_SERVICE_AI_MODEL: 'm' }, 'must not hold credentials'],
    ...['0', '999', '150000', '2.5e4', 'soon'].map((value): [string, NodeJS.ProcessEnv, string] => [
      `a deadline of ${value}`,
      { LOCAL_SERVICE_AI_BASE_URL: 'https://api.example.com/v1', LOCAL_SERVICE_AI_MODEL: 'm', LOCAL_SERVICE_AI_TIMEOUT_MS: value },
      'LOCAL_SERVICE_AI_TIMEOUT_MS must be milliseconds from 1000 to 140000',
    ]),
    ...['-0.1', '2.01', '1e-1', '.5', 'low'].map((value): [string, NodeJS.ProcessEnv, string] => [
      `a temperature of ${value}`,
      { LOCAL_SERVICE_AI_BASE_URL: 'https://api.example.com/v1', LOCAL_SERVICE_AI_MODEL: 'm', LOCAL_SERVICE_AI_TEMPERATURE: value },
      'LOCAL_SERVICE_AI_TEMPERATURE must be a number from 0 to 2',
    ]),
    ['an unknown JSON mode', { LOCAL_SERVICE_AI_BASE_URL: 'https://api.example.com/v1', LOCAL_SERVICE_AI_MODEL: 'm', LOCAL_SERVICE_AI_JSON_MODE: 'text' }, 'json_schema or json_object'],
  ])('refuses %s at start-up', (_case, env, message) => {
    expect(() => modelSettingsFromEnv(env)).toThrow(message);
  });

  it('never repeats a key in its start-up errors', () => {
    expect(() => modelSettingsFromEnv({ LOCAL_SERVICE_AI_BASE_URL: 'https://user:sk-secret@api.example.com/v1', LOCAL_SERVICE_AI_MODEL: 'm' })).toThrow(
      expect.objectContaining({ message: expect.not.stringContaining('sk-secret') }),
    );
  });
});
