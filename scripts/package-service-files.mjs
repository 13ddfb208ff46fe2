// Lays out what the local service package carries under DEST (usr/lib/qurel-local-service):
//   node/bin/node       the Node.js runtime the service and its compiled SQLite binding run on
//   app/                the service's sources as `make service` runs them, the browser version of
//                       the page (interface/dist) and the npm packages the service loads.
// Usage: node scripts/package-service-files.mjs DEST
import { chmodSync, cpSync, existsSync, mkdirSync, openSync, readSync, closeSync, readdirSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { dirname, join, relative } from 'node:path';
import { fileURLToPath } from 'node:url';
import { runtimePackages, serviceInputs } from './package-contents.mjs';

const ROOT = fileURLToPath(new URL('..', import.meta.url));
// better-sqlite3 12 is built for this line of Node.js; a different runtime would need it rebuilt.
const RUNTIME_MAJOR = 20;

const dest = process.argv[2];
if (!dest) {
  console.error('usage: package-service-files.mjs DEST');
  process.exit(2);
}
const major = Number(process.versions.node.split('.')[0]);
if (major !== RUNTIME_MAJOR) {
  console.error(`package-service-files: Node.js ${RUNTIME_MAJOR} expected, this is ${process.version}`);
  process.exit(1);
}

const app = join(dest, 'app');
rmSync(dest, { recursive: true, force: true });
mkdirSync(join(dest, 'node/bin'), { recursive: true });
cpSync(process.execPath, join(dest, 'node/bin/node'));
chmodSync(join(dest, 'node/bin/node'), 0o755);

for (const file of await serviceInputs()) {
  mkdirSync(dirname(join(app, file)), { recursive: true });
  cpSync(join(ROOT, file), join(app, file));
}
cpSync(join(ROOT, 'interface/dist'), join(app, 'interface/dist'), { recursive: true });
writeFileSync(join(app, 'package.json'), `${JSON.stringify({ name: 'qurel-local-service', private: true, type: 'module' }, null, 2)}\n`);

// Only what runs goes: no nested installs (each package is laid out once, where Node.js finds it), tests,
// documentation, development settings, maps, type declarations or build leftovers. Of a compiled
// package only its loadable module goes; esbuild's command copy of its program is not used by tsx.
const left =
  /(^|\/)(node_modules|test|tests|__tests__|integration|docs|example|examples|benchmark|benchmarks|\.[^/]+)(\/|$)|\.(map|d\.ts|d\.mts|d\.cts|gyp|gypi|cc|h|md|markdown|html|sh)$/i;
const licence = /^licen[cs]e/i;
const compiled = { 'better-sqlite3': ['build/Release/better_sqlite3.node'] };
const unused = { esbuild: ['bin'] };
for (const pkg of await runtimePackages()) {
  const from = join(ROOT, pkg.dir);
  const to = join(app, pkg.dir);
  const keepBuilt = compiled[pkg.name];
  cpSync(from, to, {
    recursive: true,
    filter: (path) => {
      const inside = relative(from, path);
      if (inside === '' || licence.test(inside)) return true;
      if (left.test(inside)) return false;
      if (unused[pkg.name]?.some((dir) => inside === dir || inside.startsWith(`${dir}/`))) return false;
      if (keepBuilt && /^(build|deps|src)(\/|$)/.test(inside))
        return keepBuilt.some((file) => file === inside || file.startsWith(`${inside}/`));
      return true;
    },
  });
  if (keepBuilt) for (const file of keepBuilt) if (!existsSync(join(to, file))) throw new Error(`${pkg.name}: ${file} is missing`);
}

// Nothing in the packages is started by its own name but the compiled programs (esbuild's): the npm
// packages' command scripts lose their executable bit.
const isElf = (file) => {
  const fd = openSync(file, 'r');
  const magic = Buffer.alloc(4);
  readSync(fd, magic, 0, 4, 0);
  closeSync(fd);
  return magic.toString('latin1') === '\x7fELF';
};
const settle = (dir) => {
  for (const entry of readdirSync(dir, { withFileTypes: true })) {
    const path = join(dir, entry.name);
    if (entry.isDirectory()) settle(path);
    else if (entry.isFile() && statSync(path).mode & 0o111 && !isElf(path)) chmodSync(path, 0o644);
  }
};
settle(join(app, 'node_modules'));
