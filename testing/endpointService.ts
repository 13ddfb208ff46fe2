// A service whose model, recogniser and voice are one OpenAI-protocol stand-in on loopback, with a
// signed-in user who has a job: where the tests of the endpoints' deadline and failures begin.
import type { InterviewRecord, JobRecord } from '../contract/records/index.ts';
import type { ServiceLog } from '../local-service/src/log.ts';
import { SAMPLE_JD } from './fixtures.ts';
import { chatReply, startModelServer, type ModelServer } from './modelServer.ts';
import { startService, type TestService } from './service.ts';

const BREAKDOWN = { city: '上海', ai_description: '前端岗位。', responsibilities: ['开发组件'], requirements: ['熟悉 React'], skills: ['React'] };

export interface EndpointService {
  endpoint: ModelServer;
  service: TestService;
  token: string;
  job: JobRecord;
  /** A new voice interview for the job. */
  voiceInterview(): Promise<InterviewRecord>;
  close(): Promise<void>;
}

export async function startEndpointService(options: { apiKey: string; mobile: string; log: ServiceLog; deadlineMs?: number }): Promise<EndpointService> {
  const endpoint = await startModelServer();
  const at = { baseURL: endpoint.baseURL, apiKey: options.apiKey, ...(options.deadlineMs === undefined ? {} : { deadlineMs: options.deadlineMs }) };
  const service = await startService(
    {
      ai: { ...at, model: 'qurel-chat', jsonMode: 'json_schema' },
      speech: { recognizer: { ...at, model: 'qurel-asr' }, voice: { ...at, model: 'qurel-tts', voice: 'alloy' } },
    },
    { log: options.log },
  ).catch(async (error: unknown) => {
    await endpoint.close();
    throw error;
  });
  const token = await service.signIn(options.mobile);
  endpoint.queue('/chat/completions', chatReply(BREAKDOWN));
  const job = (await service.call<JobRecord>('POST', 'jobs/', { title: '前端工程师', company: '星河科技', jd_text: SAMPLE_JD }, token)).data;
  return {
    endpoint,
    service,
    token,
    job,
    voiceInterview: async () => (await service.call<InterviewRecord>('POST', 'interviews/', { job: job.id, interview_type: 'voice' }, token)).data,
    close: async () => {
      await service.close();
      await endpoint.close();
    },
  };
}
