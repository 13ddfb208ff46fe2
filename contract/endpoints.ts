// Every call the page makes and the service answers: method and path (relative to the service base
// URL `/api/app/`, `:name` for a path parameter) → body type, answer type, whether it needs a sign-in
// and how long the page waits for it. The page's request function and the service's routes both take
// their types from here, so the two cannot drift apart.

import type {
  AgreementRecord,
  CreatePaymentBody,
  DeleteAccountBody,
  FeedbackBody,
  FeedbackRecord,
  LoginAnswer,
  NoticeRecord,
  PaymentOrder,
  PhoneLoginBody,
  ProductRecord,
  QuotaRecord,
  SendSmsCodeBody,
  SmsCodeSent,
  TokenUsageReport,
  UpdateUserInfoBody,
  UserRecord,
} from './records/account';
import type { DevFeedbackReplyBody, DevNoticeBody, DevQuotaBody } from './records/dev';
import type { EmptyBody } from './records/common';
import type { JobCreateBody, JobFields, JobPatchBody, JobRecord, RecognizedJd, RecognizeJdBody } from './records/jobs';
import type {
  AnalyzeResumeTextBody,
  CreateOnlineResumeBody,
  OptimizeProfileAnswer,
  OptimizeProfileBody,
  ResumeAnalysisReport,
  ResumeOptimizationOrder,
  ResumeOptimizationRecord,
  ResumeRecord,
  ResumeUploadFields,
  SmartFillBody,
  StoredProfile,
  UpdateProfileBody,
} from './records/resumes';
import type {
  AiAnswer,
  AnalysisRecord,
  AnswerAnalysis,
  AnswerBody,
  GenerateMatchBody,
  GenerateQuestionsBody,
  QuestionCreateBody,
  QuestionPatchBody,
  QuestionRecord,
  SmartAnswerBody,
} from './records/training';
import type {
  InterviewCreateBody,
  InterviewFinishBody,
  InterviewRecord,
  InterviewReply,
  InterviewReplyBody,
  TranscribeAnswer,
  TranscribeBody,
} from './records/interviews';
import type { ReviewPlanItem } from './records/reviewPlan';

export type Method = 'GET' | 'POST' | 'PUT' | 'PATCH' | 'DELETE';

/**
 * `plain` calls get about 20 s; `long` ones wait on the model, the recogniser or an uploaded file and
 * get about 150 s, beyond the service's own AI deadline.
 */
export type Wait = 'plain' | 'long';

/** A multipart form with the named fields; built by the page, read by the service as an upload. */
export interface MultipartForm<Fields extends string> {
  readonly [multipartFields]?: (fields: Fields) => Fields;
}
declare const multipartFields: unique symbol;

declare const types: unique symbol;

/** One call: its body and answer types (carried by the type only), sign-in and wait. */
export interface Endpoint<Body, Answer> {
  /** Answered without a sign-in. */
  readonly open: boolean;
  readonly wait: Wait;
  readonly [types]?: { body: Body; answer: Answer };
}

/** A call without a body. */
type NoBody = undefined;

const signedIn = <Body, Answer>(wait: Wait = 'plain'): Endpoint<Body, Answer> => ({ open: false, wait });
const open = <Body, Answer>(): Endpoint<Body, Answer> => ({ open: true, wait: 'plain' });

export const ENDPOINTS = {
  'POST send_phone_sms_code/': open<SendSmsCodeBody, SmsCodeSent>(),
  'POST phone_login/': open<PhoneLoginBody, LoginAnswer>(),
  'GET agreements/:id/': open<NoBody, AgreementRecord>(),
  'POST update_wxuser_info/': signedIn<UpdateUserInfoBody, UserRecord>(),
  'POST feedbacks/': signedIn<FeedbackBody, FeedbackRecord>(),
  'POST delete_account/': signedIn<DeleteAccountBody, null>(),
  'GET quota/': signedIn<NoBody, QuotaRecord>(),
  'GET payments/products/': signedIn<NoBody, ProductRecord[]>(),
  'GET payments/': signedIn<NoBody, PaymentOrder[]>(),
  'POST payments/create/': signedIn<CreatePaymentBody, PaymentOrder>(),
  'GET payments/:id/': signedIn<NoBody, PaymentOrder>(),
  'GET notices/': signedIn<NoBody, NoticeRecord[]>(),
  'GET notices/:id/': signedIn<NoBody, NoticeRecord>(),
  'DELETE notices/:id/': signedIn<NoBody, null>(),

  'GET jobs/': signedIn<NoBody, JobRecord[]>(),
  // A job's description is broken down by the model whenever it is stored.
  'POST jobs/': signedIn<JobCreateBody, JobRecord>('long'),
  'GET jobs/:id/': signedIn<NoBody, JobRecord>(),
  'PATCH jobs/:id/': signedIn<JobPatchBody, JobRecord>('long'),
  'PUT jobs/:id/': signedIn<JobFields, JobRecord>('long'),
  'DELETE jobs/:id/': signedIn<NoBody, null>(),
  'POST jobs/recognize-jd/': signedIn<RecognizeJdBody, RecognizedJd>('long'),
  'POST jobs/:id/smart-answer/': signedIn<SmartAnswerBody, AiAnswer>('long'),

  'GET resumes/': signedIn<NoBody, ResumeRecord[]>(),
  'POST resumes/': signedIn<MultipartForm<ResumeUploadFields>, ResumeRecord>('long'),
  'POST resumes/smart-fill/': signedIn<SmartFillBody, StoredProfile>('long'),
  'POST resumes/:id/update-profile/': signedIn<UpdateProfileBody, ResumeRecord>(),
  'POST resumes/create-online/': signedIn<CreateOnlineResumeBody, ResumeRecord>(),
  'POST resumes/analyze-text/': signedIn<AnalyzeResumeTextBody, ResumeAnalysisReport>('long'),
  'POST resumes/optimize-profile/': signedIn<OptimizeProfileBody, OptimizeProfileAnswer>('long'),
  'POST resume-optimizations/': signedIn<ResumeOptimizationOrder, ResumeOptimizationRecord>(),

  'GET analyses/': signedIn<NoBody, AnalysisRecord[]>(),
  'POST analyses/generate-match/': signedIn<GenerateMatchBody, AnalysisRecord>('long'),
  'GET analyses/token-usage/': signedIn<NoBody, TokenUsageReport>(),

  'GET questions/': signedIn<NoBody, QuestionRecord[]>(),
  'POST questions/': signedIn<QuestionCreateBody, QuestionRecord>(),
  'POST questions/generate/': signedIn<GenerateQuestionsBody, QuestionRecord[]>('long'),
  'PATCH questions/:id/': signedIn<QuestionPatchBody, QuestionRecord>(),
  'PUT questions/:id/': signedIn<QuestionPatchBody, QuestionRecord>(),
  'POST questions/:id/ai-answer/': signedIn<EmptyBody, AiAnswer>('long'),
  'POST questions/:id/analyze-answer/': signedIn<AnswerBody, AnswerAnalysis>('long'),
  'POST questions/:id/practice/': signedIn<AnswerBody, QuestionRecord>(),
  'POST questions/:id/favorite/': signedIn<EmptyBody, QuestionRecord>(),

  'GET interviews/': signedIn<NoBody, InterviewRecord[]>(),
  // An interview is planned at creation, each reply is written (and spoken), the finish writes the review.
  'POST interviews/': signedIn<InterviewCreateBody, InterviewRecord>('long'),
  'GET interviews/:id/': signedIn<NoBody, InterviewRecord>(),
  'DELETE interviews/:id/': signedIn<NoBody, null>(),
  'POST interviews/:id/reply/': signedIn<InterviewReplyBody, InterviewReply>('long'),
  'POST interviews/:id/finish/': signedIn<InterviewFinishBody, InterviewRecord>('long'),
  'POST interviews/:id/transcribe/': signedIn<TranscribeBody, TranscribeAnswer>('long'),

  // The plan is updated by the service wherever it scores an answer; the user may only take an item out.
  'GET review-plan/': signedIn<NoBody, ReviewPlanItem[]>(),
  'DELETE review-plan/:id/': signedIn<NoBody, null>(),
} as const satisfies Record<`${Method} ${string}`, Endpoint<unknown, unknown>>;

/**
 * The development calls (relative to `/dev/`, on only with `LOCAL_SERVICE_DEV=1`): stand-ins for the
 * administrators and the payment provider, used by tests and demos, never by the page.
 */
export const DEV_ENDPOINTS = {
  'POST notices': open<DevNoticeBody, NoticeRecord>(),
  'POST quota': open<DevQuotaBody, QuotaRecord>(),
  'POST payments/:id/pay': open<NoBody, PaymentOrder>(),
  'POST feedbacks/reply': open<DevFeedbackReplyBody, NoticeRecord>(),
} as const satisfies Record<`${Method} ${string}`, Endpoint<unknown, unknown>>;

type AnyEndpoints = typeof ENDPOINTS & typeof DEV_ENDPOINTS;
export type EndpointKey = keyof typeof ENDPOINTS;
export type DevEndpointKey = keyof typeof DEV_ENDPOINTS;

type Parts<K> = K extends `${infer M extends Method} ${infer P}` ? { method: M; path: P } : never;
export type MethodOf<K extends keyof AnyEndpoints> = Parts<K>['method'];
export type PathOf<K extends keyof AnyEndpoints> = Parts<K>['path'];

export type BodyOf<K extends keyof AnyEndpoints> = AnyEndpoints[K] extends Endpoint<infer Body, unknown> ? Body : never;
export type AnswerOf<K extends keyof AnyEndpoints> = AnyEndpoints[K] extends Endpoint<unknown, infer Answer> ? Answer : never;

type ParamNames<P extends string> = P extends `${string}:${infer Name}/${infer Rest}`
  ? Name | ParamNames<Rest>
  : P extends `${string}:${infer Name}`
    ? Name
    : never;

/** The path parameters of a call, each sent as its text form. */
export type ParamsOf<K extends keyof AnyEndpoints> = { [Name in ParamNames<PathOf<K>>]: string | number };

const splitKey = (key: string): { method: Method; path: string } => {
  const space = key.indexOf(' ');
  return { method: key.slice(0, space) as Method, path: key.slice(space + 1) };
};

export const methodOf = <K extends keyof AnyEndpoints>(key: K): MethodOf<K> => splitKey(key).method as MethodOf<K>;

/** The path of a call with its parameters filled in, each one encoded as a single path segment. */
export function pathOf<K extends keyof AnyEndpoints>(key: K, params: ParamsOf<K>): string {
  const values = params as Record<string, string | number>;
  return splitKey(key).path.replace(/:(\w+)/g, (_whole, name: string) => encodeURIComponent(String(values[name])));
}

/** Method and path pattern (`:name` matching one segment) of every call of the given wait. */
export function callsOf(wait: Wait): Array<{ method: Method; pattern: RegExp }> {
  return Object.entries(ENDPOINTS)
    .filter(([, endpoint]) => endpoint.wait === wait)
    .map(([key]) => {
      const { method, path } = splitKey(key);
      const segments = path.split('/').map((segment) => (segment.startsWith(':') ? '[^/]+' : segment.replace(/[.*+?^${}()|[\]\\]/g, '\\$&')));
      return { method, pattern: new RegExp(`^${segments.join('/')}$`) };
    });
}
