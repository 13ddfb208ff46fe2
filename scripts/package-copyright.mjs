// Writes the machine-readable Debian copyright file of one of the two packages: the project's own
// licence and that of every component the package carries, found from what it really carries.
// Usage: node scripts/package-copyright.mjs qurel-interview-assistant|qurel-local-service
import { existsSync, readdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { pagePackages, runtimePackages } from './package-contents.mjs';

const ROOT = fileURLToPath(new URL('..', import.meta.url));
const NODE_LICENSE = '/usr/share/doc/nodejs/LICENSE';
// npm's SPDX names, as Debian's copyright format spells them.
const DEBIAN_NAME = { MIT: 'Expat' };

const which = process.argv[2];
if (which !== 'qurel-interview-assistant' && which !== 'qurel-local-service') {
  console.error('usage: package-copyright.mjs qurel-interview-assistant|qurel-local-service');
  process.exit(2);
}

const used = new Set();
const paragraphs = [];

/** `expression`: an SPDX expression such as `MIT` or `(MIT OR Apache-2.0)`. */
function licence(expression) {
  const names = expression.replace(/[()]/g, '').split(/\s+(?:OR|AND)\s+/);
  for (const name of names) {
    const debian = DEBIAN_NAME[name] ?? name;
    if (!existsSync(join(ROOT, 'debian/licenses', debian))) throw new Error(`no text for the licence ${name}: add debian/licenses/${debian}`);
    used.add(debian);
  }
  return expression.replace(/[()]/g, '').replace(/\b[\w.-]+\b/g, (name) => (name === 'OR' ? 'or' : name === 'AND' ? 'and' : (DEBIAN_NAME[name] ?? name)));
}

/** The package's own copyright lines, from its licence file; its name when it has none. */
function holders(pkg) {
  const dir = join(ROOT, pkg.dir);
  const file = readdirSync(dir).find((name) => /^(licen[cs]e|copying)/i.test(name));
  const lines = file
    ? readFileSync(join(dir, file), 'utf8')
        .split('\n')
        .map((line) => line.trim())
        .filter((line) => /^(copyright\s+(\(c\)|©|\d{4})|\(c\)\s*\d{4}|©)/i.test(line))
    : [];
  return [...new Set(lines)].slice(0, 6).join('\n ') || `${pkg.name} authors`;
}

function paragraph(fields) {
  paragraphs.push(
    Object.entries(fields)
      .map(([key, value]) => `${key}: ${value}`)
      .join('\n'),
  );
}

const indent = (text) =>
  text
    .trimEnd()
    .split('\n')
    .map((line) => (line.trim() ? ` ${line}` : ' .'))
    .join('\n');

paragraph({
  'Format': 'https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/',
  'Upstream-Name': 'qurel-interview-assistant',
  'Comment': `The ${which} package carries the components listed below.`,
});
paragraph({ Files: '*', Copyright: '2026 知行岛 contributors', License: licence('MIT') });

// Files are named as the source tree holds them; each comment says where the package has them.
const components = [];
if (which === 'qurel-interview-assistant') {
  paragraph({ Files: '/usr/include/nlohmann/*', Copyright: '2013-2022 Niels Lohmann', License: licence('MIT'), Comment: 'nlohmann/json, compiled into usr/bin/qurel-interview-assistant' });
  paragraph({ Files: '/usr/include/asio/*', Copyright: '2003-2022 Christopher M. Kohlhoff', License: licence('BSL-1.0'), Comment: 'Asio, compiled into usr/bin/qurel-interview-assistant' });
  components.push(...pagePackages().map((pkg) => ({ ...pkg, comment: `${pkg.name} ${pkg.version}, in the page embedded in usr/bin/qurel-interview-assistant` })));
} else {
  const text = readFileSync(NODE_LICENSE, 'utf8');
  paragraph({ Files: 'usr/lib/qurel-local-service/node/*', Copyright: 'Node.js contributors\n Joyent, Inc. and other Node contributors', License: `Node.js\n${indent(text)}`, Comment: `the Node.js ${process.version} runtime the service runs on` });
  components.push(...pagePackages().map((pkg) => ({ ...pkg, comment: `${pkg.name} ${pkg.version}, in the page under usr/lib/qurel-local-service/app/interface/dist` })));
  components.push(...(await runtimePackages()).map((pkg) => ({ ...pkg, comment: `${pkg.name} ${pkg.version}, in usr/lib/qurel-local-service/app/${pkg.dir}` })));
}
const seen = new Set();
for (const pkg of components) {
  if (seen.has(pkg.dir)) continue;
  seen.add(pkg.dir);
  paragraph({ Files: `${pkg.dir}/*`, Copyright: holders(pkg), License: licence(pkg.license), Comment: pkg.comment });
}

for (const name of [...used].sort()) {
  paragraph({ License: `${name}\n${indent(readFileSync(join(ROOT, 'debian/licenses', name), 'utf8'))}` });
}
process.stdout.write(`${paragraphs.join('\n\n')}\n`);
