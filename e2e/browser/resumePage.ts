// The resume page in browser tests: getting there, its panels, and the records behind it.
import type { APIRequestContext, Page, Request, Route } from '@playwright/test';
import { api, expect } from './fixtures';
import { makePdf } from '../../testing/pdfFixture';

export interface StoredResume {
  id: number | string;
  status?: string;
  parsed_text?: string;
  parsed_data?: Record<string, unknown> | null;
}

export async function openResumePage(page: Page) {
  await page.getByRole('navigation', { name: '主导航' }).getByRole('button', { name: '我的简历' }).click();
  await expect(page.getByRole('heading', { name: '在线编辑简历' })).toBeVisible();
}

/** One panel of the online editor, by its title. */
export function panel(page: Page, title: string) {
  return page.locator('.resume-editor-panel').filter({ has: page.getByRole('heading', { name: title, exact: true }) });
}

export function filePanel(page: Page) {
  return page.getByRole('region', { name: '简历文件' });
}

/** With a job in the lists the layout keeps the page while it reloads. */
export async function addJob(request: APIRequestContext, token: string) {
  await api(request, token, 'POST', 'jobs/', { title: '前端开发工程师', company: '星河科技', jd_text: '负责桌面端界面开发。' });
}

export async function storedResume(request: APIRequestContext, token: string): Promise<StoredResume | null> {
  const resumes = await api<StoredResume[]>(request, token, 'GET', 'resumes/');
  return resumes[0] ?? null;
}

export async function storedProfile(request: APIRequestContext, token: string) {
  return (await storedResume(request, token))?.parsed_data ?? null;
}

export async function uploadPdf(request: APIRequestContext, token: string, pages: readonly string[], name = 'resume.pdf') {
  const response = await request.post('/api/app/resumes/', {
    headers: { Authorization: `JWT ${token}` },
    multipart: { file: { name, mimeType: 'application/pdf', buffer: await makePdf(pages) }, name, file_type: 'pdf' },
  });
  expect(response.ok()).toBe(true);
}

/** The editor's own saves (a parse-and-fill sends the resume's text along). */
export function isEditorSave(request: Request): boolean {
  if (request.method() !== 'POST' || !/\/api\/app\/resumes\/(?:create-online|[^/]+\/update-profile)\/$/.test(request.url())) return false;
  return (request.postDataJSON() as { parsed_text?: unknown }).parsed_text === undefined;
}

/**
 * Holds the page's service requests that match (they reach the service only when released), as a
 * slow network would; the rest pass.
 */
export async function holdRequests(page: Page, matches: (request: Request) => boolean) {
  const held: Route[] = [];
  let holding = true;
  await page.route('**/api/app/**', async (route) => {
    if (holding && matches(route.request())) held.push(route);
    else await route.fallback();
  });
  return {
    held: () => held.length,
    async release() {
      holding = false;
      for (const route of held.splice(0)) await route.continue();
    },
  };
}
