// How a PDF's text layer becomes one text: a page's items joined by spaces, pages by line feeds.
// The page sends this text to smart-fill and the service keeps it for uploads, so both read it here.

/** What is read of a stream here; the browser's streams and Node's both have it. */
interface ChunkStream<T> {
  getReader(): { read(): Promise<{ done: true; value?: undefined } | { done: false; value: T }> };
}

interface TextPage {
  streamTextContent(): ChunkStream<{ items: readonly object[] }>;
  cleanup(): unknown;
}

export interface TextDocument {
  numPages: number;
  getPage(number: number): Promise<TextPage>;
}

// pdf.js's own getTextContent reads this stream with `for await`, which WebKitGTK's streams do not
// offer; a reader works in every engine.
async function pageText(page: TextPage): Promise<string> {
  const reader = page.streamTextContent().getReader();
  const strings: string[] = [];
  for (let chunk = await reader.read(); !chunk.done; chunk = await reader.read()) {
    for (const item of chunk.value.items) strings.push('str' in item && typeof item.str === 'string' ? item.str : '');
  }
  return strings.join(' ');
}

/** The text of the first pages; with a character limit, pages after the one that reaches it are not read. */
export async function documentText(document: TextDocument, pageLimit: number, charLimit = Infinity): Promise<string> {
  const pages: string[] = [];
  let length = 0;
  for (let number = 1; number <= Math.min(document.numPages, pageLimit) && length < charLimit; number += 1) {
    const page = await document.getPage(number);
    const text = await pageText(page);
    pages.push(text);
    page.cleanup();
    length += text.length + 1;
  }
  return pages.join('\n');
}
