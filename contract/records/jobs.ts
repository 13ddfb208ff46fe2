// Target jobs and the recognition of a pasted job description.

import type { RecordId } from './common';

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

/** What is read out of a job's description when it is stored. */
export interface JdBreakdown {
  city: string;
  ai_description: string;
  responsibilities: string[];
  requirements: string[];
  skills: string[];
}

/** A change of some of a job's fields; the others stay as they are. */
export type JobPatchBody = Partial<JobFields>;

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
