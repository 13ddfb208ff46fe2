// Record types shared by the interface and the local service. Member names are the service's
// wire names (snake_case); members the interface tolerates as missing are optional.

/** Identifiers are opaque; the interface compares them by their text form. */
export type RecordId = string | number;

export interface ServiceEnvelope<T = unknown> {
  code?: number | string | null;
  msg?: string;
  detail?: string;
  data?: T;
}

export type Gender = 0 | 1 | 2;

export interface UserRecord {
  id?: RecordId;
  mobile?: string;
  nickname?: string;
  gender?: Gender | number;
  email?: string;
  province?: string;
  city?: string;
  avatar?: string;
  date_joined?: string;
  [member: string]: unknown;
}

/** Answer of `phone_login/`: the user record with the access token. */
export interface LoginAnswer extends UserRecord {
  token?: { access?: string; refresh?: string };
  access?: string;
}

export interface SendSmsCodeBody {
  mobile: string;
}

export interface PhoneLoginBody {
  mobile: string;
  sms_code: string;
}

export interface JobRecord {
  id: RecordId;
  title: string;
  company?: string;
  salary?: string;
  experience?: string;
  education?: string;
  jd_text: string;
  source?: string;
  ai_description?: string;
  responsibilities?: string[];
  requirements?: string[];
  skills?: string[];
  city?: string;
  create_datetime?: string;
  update_datetime?: string;
}

export interface JobFields {
  title: string;
  company: string;
  salary: string;
  experience: string;
  education: string;
  jd_text: string;
}

export interface JobCreateBody extends JobFields {
  source: string;
}

export interface RecognizeJdBody {
  text: string;
}

/** Answer of `jobs/recognize-jd/`: every member optional. */
export interface RecognizedJd {
  title?: string;
  company?: string;
  salary?: string;
  experience?: string;
  education?: string;
  city?: string;
  jd_text?: string;
  responsibilities?: string[];
  requirements?: string[];
  skills?: string[];
}

export interface ProfileEntry {
  id: string;
  name: string;
  secondary: string;
  role: string;
  start_date: string;
  end_date: string;
  content: string;
}

export interface CustomField {
  id: string;
  title: string;
  value: string;
}

export interface ResumeProfile {
  name: string;
  mobile: string;
  email: string;
  gender: string;
  birthdate: string;
  work_years: string;
  avatar: string;
  target_title: string;
  intended_city: string;
  expected_salary: string;
  available_date: string;
  education: ProfileEntry[];
  work: ProfileEntry[];
  internship: ProfileEntry[];
  projects: ProfileEntry[];
  honors: string[];
  summary: string;
  custom_fields: CustomField[];
}

/** A stored profile may come from smart-fill with alternative keys, so it is read leniently. */
export type StoredProfile = Partial<ResumeProfile> & Record<string, unknown>;

export interface ResumeRecord {
  id: RecordId;
  name?: string;
  file_url?: string;
  file_type?: string;
  status?: string;
  parsed_text?: string;
  parsed_data?: StoredProfile | null;
  file_size?: number;
  create_datetime?: string;
  update_datetime?: string;
}

export interface SmartFillBody {
  text: string;
}

export interface UpdateProfileBody {
  parsed_data: StoredProfile;
  parsed_text?: string;
}

export interface CreateOnlineResumeBody {
  parsed_data: StoredProfile;
}

export interface AnalyzeResumeTextBody {
  text: string;
}

export interface ResumeAnalysisReport {
  score?: number;
  summary?: string;
  highlights?: string[];
  issues?: string[];
  suggestions?: string[];
}

export interface ProfileSection {
  title: string;
  content: string;
}

export interface OptimizeProfileBody {
  profile: { sections: ProfileSection[] };
}

export interface OptimizeProfileAnswer {
  sections: ProfileSection[];
}

export type OptimizationServiceType = 'full' | 'polish' | 'targeted' | 'consult';

export interface ResumeOptimizationOrder {
  service_type: OptimizationServiceType | string;
  work_experience: string;
  contact_mobile: string;
  contact_wechat: string;
  requirement: string;
}

export interface ResumeOptimizationRecord extends ResumeOptimizationOrder {
  id: RecordId;
  status: string;
  create_datetime: string;
}

export type AnalysisType = 'job' | 'resume' | 'match';

export interface MatchInsight {
  score?: number;
  analysis?: string;
}

export interface MatchDimension {
  title?: string;
  score?: number;
  analysis?: string;
  [member: string]: unknown;
}

export interface MatchResult {
  jd_coverage?: number;
  dimensions?: MatchDimension[] | Record<string, unknown> | null;
  competitiveness?: MatchInsight;
  interview_risk?: MatchInsight;
  optimization_impact?: MatchInsight;
  summary?: string;
  analysis?: string;
  core_keywords?: string[] | string;
  missing_keywords?: string[] | string;
  suggestions?: string[] | string;
  optimization_suggestions?: string[] | string;
}

export interface AnalysisRecord {
  id?: RecordId;
  analysis_type?: AnalysisType | string;
  job?: RecordId | null;
  score?: number;
  job_title?: string;
  job_company?: string;
  result?: MatchResult | null;
  create_datetime?: string;
}

export interface GenerateMatchBody {
  job: RecordId;
}

export type QuestionCategory = 'predicted' | 'frequent' | 'professional';

export interface QuestionRecord {
  id: RecordId;
  job?: RecordId | null;
  category?: QuestionCategory | string;
  importance?: number;
  content: string;
  answer_guide?: string;
  is_favorite?: boolean;
  practice_count?: number;
  create_datetime?: string;
  user_answer?: string;
}

export interface GenerateQuestionsBody {
  job: RecordId;
  category: QuestionCategory;
  count: number;
}

export interface QuestionCreateBody {
  job: RecordId | null;
  category: QuestionCategory;
  importance: number;
  content: string;
  answer_guide: string;
}

export interface QuestionPatchBody {
  importance?: number;
}

export interface AnswerBody {
  answer: string;
}

export interface AiAnswer {
  answer: string;
}

export interface AnswerAnalysis {
  score?: number;
  summary?: string;
  strengths?: string[];
  suggestions?: string[];
  improved_answer?: string;
}

export interface ConversationMessage {
  role: 'user' | 'assistant';
  content: string;
}

export interface SmartAnswerBody {
  question: string;
  history: ConversationMessage[];
}

/** The most messages of earlier conversation that a smart answer takes as its history. */
export const SMART_ANSWER_HISTORY_LIMIT = 100;

export type InterviewType = 'voice' | 'video' | 'text';

export interface TranscriptMessage {
  role: 'assistant' | 'user' | string;
  content: string;
}

export interface ReviewDimension {
  title: string;
  score: number;
  analysis?: string;
}

export interface InterviewReview {
  summary?: string;
  dimensions?: ReviewDimension[];
  highlights?: string[];
  improvements?: string[];
}

export interface InterviewRecord {
  id: RecordId;
  job?: RecordId | null;
  job_title?: string;
  job_company?: string;
  interview_type?: InterviewType | string;
  status?: string;
  score?: number;
  duration_seconds?: number;
  create_datetime?: string;
  transcript?: TranscriptMessage[];
  review?: InterviewReview | null;
}

export interface InterviewCreateBody {
  job: RecordId;
  interview_type: InterviewType;
}

export interface InterviewReplyBody {
  answer: string;
  planned_minutes?: number;
  elapsed_seconds?: number;
  answer_detail?: string;
}

export interface InterviewReply {
  transcript: TranscriptMessage[];
  audio_base64?: string;
  audio_mime?: string;
}

/** Body of `interviews/{id}/finish/`; the forced end sends an empty object. */
export interface InterviewFinishBody {
  transcript?: TranscriptMessage[];
  duration_seconds?: number;
}

export interface TranscribeBody {
  audio_base64: string;
}

export interface TranscribeAnswer {
  text: string;
  duration_seconds?: number;
}

export interface QuotaRecord {
  member_level?: string;
  member_expire_at?: string | null;
  interview_minutes_remaining?: number;
  interview_seconds_remaining?: number;
  token_used?: number;
  token_limit?: number;
}

export interface ProductRecord {
  id: string;
  name: string;
  amount_fen: number;
  price: number;
  minutes: number;
  member_days: number;
  token_limit: number;
  bonus_tokens?: number;
}

export type PaymentStatus = 'pending' | 'paid' | 'failed' | 'closed';

export interface PaymentOrder {
  id: RecordId;
  status?: PaymentStatus | string;
  product_id?: string;
  product_name?: string;
  amount_fen?: number;
  out_trade_no?: string;
  create_datetime?: string;
  paid_at?: string | null;
  code_url?: string;
}

export interface CreatePaymentBody {
  product_id: string;
}

export interface TokenUsageItem {
  source?: string;
  total?: number;
}

export interface TokenUsageDay {
  date?: string;
  total?: number;
}

export interface TokenUsageReport {
  total?: number;
  interview_seconds?: number;
  interview_count?: number;
  items?: TokenUsageItem[];
  daily?: TokenUsageDay[];
}

export interface UpdateUserInfoBody {
  nickname: string;
  gender: number;
  email: string;
  province: string;
  city: string;
}

export interface FeedbackBody {
  category: string;
  content: string;
}

export interface FeedbackRecord {
  id: RecordId;
  category: string;
  content: string;
  create_datetime: string;
}

export interface AgreementRecord {
  id?: string;
  title: string;
  content: string;
  update_datetime?: string;
}

export interface DeleteAccountBody {
  confirmation: string;
}

export interface NoticeRecord {
  id: RecordId;
  title?: string;
  content?: string;
  is_read?: boolean;
  notice_type?: string;
  publish_at?: string;
  create_datetime?: string;
}
