// How a PDF's text layer becomes one text: a page's items joined by spaces, pages by line feeds.
// The page sends this text to smart-fill and the service keeps it for uploads, so both read it here.

interface TextPage {
  getTextContent(): Promise<{ items: readonly object[] }>;
  cleanup(): unknown;
}

export interface TextDocument {
  numPages: number;
  getPage(number: number): Promise<TextPage>;
}

export async function documentText(document: TextDocument, pageLimit: number): Promise<string> {
  const pages: string[] = [];
  for (let number = 1; number <= Math.min(document.numPages, pageLimit); number += 1) {
    const page = await document.getPage(number);
    const content = await page.getTextContent();
    pages.push(content.items.map((item) => ('str' in item && typeof item.str === 'string' ? item.str : '')).join(' '));
    page.cleanup();
  }
  return pages.join('\n');
}
