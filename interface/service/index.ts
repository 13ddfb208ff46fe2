export * from './config';
export * from './events';
export * from './glossary';
export * from './preferences';
export * from './request';
export * from './session';
export * from './userData';
export type * from '../../contract/records';
export { LONG_LIMIT_MS } from './timeLimits';
