// The rule-based engine: deterministic, offline, the default; none of its answers is a failure.
import type { AiProvider } from '../provider.ts';
import { analyzeAnswer, modelAnswer, smartAnswer } from './answers.ts';
import { planInterview, reviewInterview, ruleBasedTurn } from './interview.ts';
import { breakDownJd, recognizeJd } from './jobs.ts';
import { matchJob } from './match.ts';
import { generateQuestions } from './questions.ts';
import { analyzeResume, optimizeText, smartFill } from './resumes.ts';

export function ruleBasedAi(): AiProvider {
  return {
    recognizeJd: async (text) => recognizeJd(text),
    breakDownJd: async (job) => breakDownJd(job),
    smartFill: async (text, fallbackMobile) => smartFill(text, fallbackMobile),
    analyzeResume: async (text) => analyzeResume(text),
    optimizeText: async (text) => optimizeText(text),
    matchJob: async (job, profile) => matchJob(job, profile),
    generateQuestions: async (job, category, count, existing) => generateQuestions(job, category, count, existing),
    modelAnswer: async (question, job, profile) => modelAnswer(question.content, { job, profile }),
    analyzeAnswer: async (question, answer, job) => analyzeAnswer(question, answer, job),
    smartAnswer: async (input) => smartAnswer(input),
    planInterview: async (job) => planInterview(job),
    // An interview the model began (on a service started with one before) goes on from the same question.
    interviewerTurn: async (script, answer, pace) => ruleBasedTurn(script, answer, pace),
    reviewInterview: async (job, transcript) => reviewInterview(job, transcript),
  };
}
