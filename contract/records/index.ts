// Every record and request body, for modules that speak to several areas.

export type * from './common';
export type * from './account';
export type * from './jobs';
export type * from './resumes';
export * from './training';
export type * from './interviews';
export * from './reviewPlan';
export type * from './dev';
