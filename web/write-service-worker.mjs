// Writes the site's service worker, service-worker.js, from its template
// (web/service-worker.js): every file of the site with the SHA-256 of its
// content, and a digest of that list, which names the worker's cache. Run
// last by web/make-site.mjs, once every other file is made; on its own:
//
//   node web/write-service-worker.mjs SITE
import { createHash } from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

export const SERVICE_WORKER = 'service-worker.js';

function filesOf(folder, prefix = '') {
  return fs.readdirSync(folder, { withFileTypes: true }).flatMap((entry) =>
    entry.isDirectory() ? filesOf(path.join(folder, entry.name), `${prefix}${entry.name}/`) : [`${prefix}${entry.name}`]);
}

// The version written: a digest of the files' names and contents.
export function writeServiceWorker(site) {
  const files = {};
  for (const file of filesOf(site).filter((name) => name !== SERVICE_WORKER).sort())
    files[file] = createHash('sha256').update(fs.readFileSync(path.join(site, file))).digest('hex');
  const version = createHash('sha256').update(Object.entries(files).map((entry) => entry.join(' ')).join('\n'))
    .digest('hex').slice(0, 16);
  const template = fs.readFileSync(path.join(path.dirname(fileURLToPath(import.meta.url)), SERVICE_WORKER), 'utf8');
  const list = `const SITE_VERSION = ${JSON.stringify(version)};\nconst SITE_FILES = ${JSON.stringify(files, null, 1)};\n`;
  fs.writeFileSync(path.join(site, SERVICE_WORKER), list + template);
  return { version, files };
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  if (process.argv.length !== 3) {
    console.error('usage : node web/write-service-worker.mjs SITE');
    process.exit(2);
  }
  const { version, files } = writeServiceWorker(path.resolve(process.argv[2]));
  console.log(`${SERVICE_WORKER} : ${Object.keys(files).length} fichiers, version ${version}`);
}
