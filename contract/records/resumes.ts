// Resumes: uploaded files, the online profile, its analysis and optimisation, optimisation orders.

import type { AiEngine, RecordId } from './common';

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

/** The fields of the resume upload form: the file, its name and its kind. */
export type ResumeUploadFields = 'file' | 'name' | 'file_type';

export interface SmartFillBody {
  text: string;
}

/** The editor sends a whole profile; smart-fill's answer goes back as it came. */
export type SentProfile = ResumeProfile | StoredProfile;

export interface UpdateProfileBody {
  parsed_data: SentProfile;
  parsed_text?: string;
}

export interface CreateOnlineResumeBody {
  parsed_data: SentProfile;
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
  engine?: AiEngine;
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
  /** What the text still lacks, said beside the rewrite and never written into it. */
  suggestions?: string[];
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
