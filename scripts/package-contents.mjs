// What the two packages carry, found from the code itself: the files and npm packages the local
// service loads, and the npm packages bundled into the page. Shared by the package's file layout
// and its copyright file.
import { existsSync, readdirSync, readFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { build } from 'esbuild';

const ROOT = fileURLToPath(new URL('..', import.meta.url));
const SERVICE_ENTRIES = ['local-service/src/main.ts', 'local-service/src/files/pdfTextReader.mjs'];
// Loaded by the service outside its import graph: tsx compiles the sources as `make service` does.
const SERVICE_LOADER = 'tsx';
// Dependencies used only while npm installs a package: its binding is already built here.
const INSTALL_ONLY = new Set(['prebuild-install']);

const packageName = (specifier) => specifier.split('/').slice(0, specifier.startsWith('@') ? 2 : 1).join('/');
const isBare = (specifier) => !/^(\.|\/|node:)/.test(specifier);

async function metafile(options) {
  const result = await build({ absWorkingDir: ROOT, bundle: true, write: false, metafile: true, logLevel: 'silent', outdir: 'out', ...options });
  return result.metafile;
}

const serviceGraph = () => metafile({ entryPoints: SERVICE_ENTRIES, platform: 'node', format: 'esm', packages: 'external' });

/** The service's own files that it loads, relative to the repository. */
export async function serviceInputs() {
  return Object.keys((await serviceGraph()).inputs).sort();
}

async function serviceImports() {
  const names = new Set([SERVICE_LOADER]);
  for (const input of Object.values((await serviceGraph()).inputs))
    for (const { path, external } of input.imports) if (external && isBare(path)) names.add(packageName(path));
  return [...names];
}

function manifest(dir) {
  return JSON.parse(readFileSync(join(ROOT, dir, 'package.json'), 'utf8'));
}

/** Where Node.js finds package `name` required from `fromDir` (relative to the repository). */
function resolvePackage(name, fromDir) {
  for (let dir = fromDir; ; dir = dirname(dir)) {
    const candidate = join(dir, 'node_modules', name);
    if (existsSync(join(ROOT, candidate, 'package.json'))) return candidate;
    if (dir === '.' || dir === '/' || dir === '') return undefined;
  }
}

/** Packages `names` and everything they depend on, each once. */
function closure(names, { optional }) {
  const found = new Map();
  const visit = (name, fromDir, isOptional) => {
    if (INSTALL_ONLY.has(name)) return;
    const dir = resolvePackage(name, fromDir);
    if (!dir) {
      if (isOptional) return;
      throw new Error(`package ${name}, needed from ${fromDir}, is not installed`);
    }
    if (found.has(dir)) return;
    const json = manifest(dir);
    found.set(dir, { name, dir, version: json.version, license: licenseOf(json), homepage: json.homepage });
    for (const dep of Object.keys(json.dependencies ?? {})) visit(dep, dir, false);
    if (optional) for (const dep of Object.keys(json.optionalDependencies ?? {})) visit(dep, dir, true);
  };
  for (const name of names) visit(name, '.', false);
  return [...found.values()].sort((a, b) => a.dir.localeCompare(b.dir));
}

/** The npm packages the service loads at run time and everything they depend on. */
export async function runtimePackages() {
  return closure(await serviceImports(), { optional: true });
}

/**
 * The npm packages whose code the page's bundle may hold: what its sources import and what those
 * depend on (a package the bundler leaves out is still listed, never one it puts in left out).
 */
export function pagePackages() {
  const names = new Set();
  const walk = (dir) => {
    for (const entry of readdirSync(join(ROOT, dir), { withFileTypes: true })) {
      const path = join(dir, entry.name);
      if (entry.isDirectory()) {
        if (!['dist', 'testing', 'assets-src'].includes(entry.name)) walk(path);
      } else if (/\.(ts|tsx)$/.test(entry.name) && !/\.test\.tsx?$|^vite\.config\.ts$/.test(entry.name)) {
        const text = readFileSync(join(ROOT, path), 'utf8');
        for (const [, specifier] of text.matchAll(/(?:from|import)\s*\(?\s*'([^']+)'/g))
          if (isBare(specifier)) names.add(packageName(specifier.replace(/\?.*$/, '')));
      }
    }
  };
  walk('interface');
  walk('contract');
  return closure([...names], { optional: false });
}

function licenseOf(json) {
  if (typeof json.license === 'string') return json.license;
  if (json.license?.type) return json.license.type;
  if (Array.isArray(json.licenses)) return json.licenses.map((l) => l.type).join(' OR ');
  return 'UNKNOWN';
}
