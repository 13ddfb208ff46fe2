// The model engine: every operation of the seam answered by an OpenAI-compatible endpoint.
import type { ServiceLog } from '../../log.ts';
import { isModelScript, type AiProvider } from '../provider.ts';
import { ruleBasedTurn } from '../rules/interview.ts';
import { analyzeAnswer, modelAnswer, smartAnswer } from './answers.ts';
import { modelClient } from './client.ts';
import { interviewerTurn, planInterview, reviewInterview } from './interview.ts';
import { breakDownJd, recognizeJd } from './jobs.ts';
import { matchJob } from './match.ts';
import { generateQuestions } from './questions.ts';
import { analyzeResume, optimizeText, smartFill } from './resumes.ts';
import type { ModelSettings } from './settings.ts';

export function modelAi(settings: ModelSettings, log: ServiceLog): AiProvider {
  const client = modelClient(settings, log);
  return {
    recognizeJd: (text, call) => recognizeJd(client, text, call),
    breakDownJd: (job, call) => breakDownJd(client, job, call),
    smartFill: (text, fallbackMobile, call) => smartFill(client, text, fallbackMobile, call),
    analyzeResume: (text, call) => analyzeResume(client, text, call),
    optimizeText: (text, call) => optimizeText(client, text, call),
    matchJob: (job, profile, call) => matchJob(client, job, profile, call),
    generateQuestions: (job, category, count, existing, call) => generateQuestions(client, job, category, count, existing, call),
    modelAnswer: (question, job, profile, call) => modelAnswer(client, question, job, profile, call),
    analyzeAnswer: (question, answer, job, call) => analyzeAnswer(client, question, answer, job, call),
    smartAnswer: (input, call) => smartAnswer(client, input, call),
    planInterview: async (job) => planInterview(job),
    // An interview begun by the rule-based engine ends with it: its script carries no conversation.
    interviewerTurn: async (script, answer, pace, call) =>
      isModelScript(script) ? interviewerTurn(client, script, answer, pace, call) : ruleBasedTurn(script, answer),
    reviewInterview: (job, transcript, call) => reviewInterview(client, job, transcript, call),
  };
}
