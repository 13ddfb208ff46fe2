// Bodies of the development calls, which stand in for the administrators in tests and demos.

export interface DevNoticeBody {
  mobile: string;
  title: string;
  content: string;
  notice_type?: string;
}

export interface DevQuotaBody {
  mobile: string;
  interview_minutes_remaining?: number;
  token_used?: number;
  token_limit?: number;
  member_level?: string;
}

export interface DevFeedbackReplyBody {
  mobile: string;
  content: string;
}
