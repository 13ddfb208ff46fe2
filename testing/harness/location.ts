import { fileURLToPath } from 'node:url';

/** The harness page's address on a Vite server of the page, which serves files outside its root under /@fs. */
export const HARNESS_PATH = `/@fs${fileURLToPath(new URL('./index.html', import.meta.url))}`;
