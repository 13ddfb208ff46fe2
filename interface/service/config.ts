// The service base URL: injected by the host, else the build default when hosted, else the page's own origin.

declare global {
  interface Window {
    __QUREL_SERVICE_BASE_URL__?: string;
  }
}

const HOSTED_DEFAULT = 'http://127.0.0.1:8780/api/app/';

/** Reduces a trailing run of slashes to one, and adds one when missing. */
export function normaliseBaseUrl(url: string): string {
  return url.replace(/\/*$/, '/');
}

export interface BaseUrlSources {
  injected?: unknown;
  hosted: boolean;
  buildDefault?: string;
  origin: string;
}

export function resolveServiceBaseUrl({ injected, hosted, buildDefault, origin }: BaseUrlSources): string {
  if (typeof injected === 'string' && injected.trim() !== '') return normaliseBaseUrl(injected.trim());
  if (hosted) return normaliseBaseUrl(buildDefault || HOSTED_DEFAULT);
  return normaliseBaseUrl(`${origin}/api/app/`);
}

let baseUrl: string | null = null;

function sourcesFor(hosted: boolean): BaseUrlSources {
  return {
    injected: window.__QUREL_SERVICE_BASE_URL__,
    hosted,
    buildDefault: import.meta.env.VITE_QUREL_SERVICE_BASE_URL as string | undefined,
    origin: window.location.origin,
  };
}

/** Called once at start with the platform's mode; fixes the base URL for the run. */
export function configureServiceBaseUrl(hosted: boolean): void {
  baseUrl = resolveServiceBaseUrl(sourcesFor(hosted));
}

export function serviceBaseUrl(): string {
  baseUrl ??= resolveServiceBaseUrl(sourcesFor(false));
  return baseUrl;
}

/** Scheme, host and port of the service, for resolving relative file addresses. */
export function serviceOrigin(): string {
  return new URL(serviceBaseUrl()).origin;
}
