// The signed-in user: sign-in, profile, quota and benefits, payments, token usage, feedback, agreements, notices.

import type { RecordId } from './common';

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

/** Answer of `send_phone_sms_code/`: the code's lifetime in seconds. */
export interface SmsCodeSent {
  mobile: string;
  expires_in: number;
}

export interface PhoneLoginBody {
  mobile: string;
  sms_code: string;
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
