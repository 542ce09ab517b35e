// Makes the site of skycalc in the browser, static files only, from the
// module Emscripten built, the page's sources, the font, the icon and the
// model's document (scripts/build-web runs it with Debian's Node.js):
//
//   node web/make-site.mjs CORE NPM SITE
//
// CORE holds skycalc_core.mjs and skycalc_core.wasm, NPM the locked packages
// of web/package-lock.json (node_modules/), SITE is made anew. The page's
// modules and style sheets are minified by esbuild, each file on its own (the
// same files, names and exports as the sources); Liberation Sans becomes
// WOFF2 (Debian's woff2_compress, lossless: the same glyphs and metrics);
// the icons are rendered from the one SVG by rsvg-convert; docs/model.md
// becomes docs/model.html (markdown-it). Last, the service worker is written
// with the list of every file and the SHA-256 of its content, which names
// its cache: a new build is a new cache, and the old one is removed
// (web/write-service-worker.mjs).
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { createRequire } from 'node:module';
import { writeServiceWorker } from './write-service-worker.mjs';

const [coreDir, npmDir, siteDir] = process.argv.slice(2);
if (siteDir === undefined) {
  console.error('usage : node web/make-site.mjs CORE NPM SITE');
  process.exit(2);
}
const web = path.dirname(fileURLToPath(import.meta.url));
const source = path.dirname(web);
const modules = path.resolve(npmDir, 'node_modules');
const require = createRequire(path.join(modules, 'index.js'));
const esbuild = require('esbuild');
const MarkdownIt = require('markdown-it');

const LIBERATION2 = process.env.SKYCALC_LIBERATION2_DIR ?? '/usr/share/fonts/truetype/liberation2';
const LIBERATION2_LICENCE = process.env.SKYCALC_LIBERATION2_LICENCE ?? '/usr/share/doc/fonts-liberation2/copyright';
const FACES = ['LiberationSans-Regular', 'LiberationSans-Bold'];
const ICON = path.join(source, 'packaging', 'skycalc.svg');
const ICON_SIZES = [32, 180, 192, 512];

const site = path.resolve(siteDir);
fs.rmSync(site, { recursive: true, force: true });

function write(relative, content) {
  const target = path.join(site, relative);
  fs.mkdirSync(path.dirname(target), { recursive: true });
  fs.writeFileSync(target, content);
}

function copy(from, relative) {
  write(relative, fs.readFileSync(from));
}

// A module or a style sheet, minified on its own: whitespace, comments and
// local names go; exports, properties and strings stay.
function minified(from, relative) {
  const loader = from.endsWith('.css') ? 'css' : 'js';
  const { code } = esbuild.transformSync(fs.readFileSync(from, 'utf8'), {
    loader, minify: true, format: loader === 'js' ? 'esm' : undefined, target: 'es2022', legalComments: 'none',
  });
  write(relative, code);
}

// The page and its modules.
copy(path.join(web, 'index.html'), 'index.html');
copy(path.join(web, 'manifest.webmanifest'), 'manifest.webmanifest');
for (const file of ['skycalc.mjs', 'worker.mjs'])
  minified(path.join(web, file), file);
for (const file of fs.readdirSync(path.join(web, 'page')).sort())
  minified(path.join(web, 'page', file), `page/${file}`);

// The module Emscripten made: its JavaScript minified further.
minified(path.join(coreDir, 'skycalc_core.mjs'), 'skycalc_core.mjs');
copy(path.join(coreDir, 'skycalc_core.wasm'), 'skycalc_core.wasm');

// uPlot, as locked, with its licence.
const uplot = path.join(modules, 'uplot');
minified(path.join(uplot, 'dist', 'uPlot.esm.js'), 'vendor/uplot/uPlot.esm.js');
copy(path.join(uplot, 'dist', 'uPlot.min.css'), 'vendor/uplot/uPlot.min.css');
copy(path.join(uplot, 'LICENSE'), 'vendor/uplot/LICENSE');

// Liberation Sans as WOFF2, beside its licence and the style sheet that
// declares it.
const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'skycalc-site-'));
try {
  for (const face of FACES) {
    const ttf = path.join(LIBERATION2, `${face}.ttf`);
    if (!fs.existsSync(ttf))
      throw new Error(`${ttf} manque : le site a besoin de fonts-liberation2 (scripts/deps-web)`);
    fs.copyFileSync(ttf, path.join(scratch, `${face}.ttf`));
    execFileSync('woff2_compress', [path.join(scratch, `${face}.ttf`)], { stdio: 'ignore' });
    copy(path.join(scratch, `${face}.woff2`), `fonts/${face}.woff2`);
  }
  // The icons, one SVG rendered at each size.
  copy(ICON, 'icons/skycalc.svg');
  for (const size of ICON_SIZES) {
    const png = path.join(scratch, `skycalc-${size}.png`);
    execFileSync('rsvg-convert', ['--width', String(size), '--height', String(size), '--output', png, ICON]);
    copy(png, `icons/skycalc-${size}.png`);
  }
} finally {
  fs.rmSync(scratch, { recursive: true, force: true });
}
copy(LIBERATION2_LICENCE, 'fonts/LICENCE.txt');
minified(path.join(web, 'fonts', 'fonts.css'), 'fonts/fonts.css');

// The model's document, as GitHub shows it: each heading's anchor its
// slug, so that the document's own links (#the-models-arithmetic) lead
// where they lead there. The Markdown is the project's own file, and its
// raw HTML is escaped all the same (html: false).
function slugOf(text, taken) {
  const base = text.trim().toLowerCase().replace(/[^\p{L}\p{N}\s_-]/gu, '').replace(/\s/g, '-');
  let slug = base;
  for (let n = 1; taken.has(slug); ++n)
    slug = `${base}-${n}`;
  taken.add(slug);
  return slug;
}

function modelDocument() {
  const markdown = new MarkdownIt({ html: false, linkify: false, typographer: false });
  markdown.core.ruler.push('heading_anchors', (state) => {
    const taken = new Set();
    state.tokens.forEach((token, k) => {
      if (token.type === 'heading_open')
        token.attrSet('id', slugOf(state.tokens[k + 1].children.map((child) => child.content).join(''), taken));
    });
  });
  const text = fs.readFileSync(path.join(source, 'docs', 'model.md'), 'utf8');
  const body = markdown.render(text);
  const ids = new Set([...body.matchAll(/ id="([^"]+)"/g)].map((match) => match[1]));
  const broken = [...body.matchAll(/href="#([^"]+)"/g)].map((match) => match[1]).filter((id) => !ids.has(id));
  if (broken.length > 0)
    throw new Error(`docs/model.md : liens vers des titres absents : ${broken.join(', ')}`);
  const title = text.match(/^# (.*)$/m)[1];
  return `<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>${markdown.utils.escapeHtml(title)}</title>
<link rel="icon" href="../icons/skycalc.svg" type="image/svg+xml">
<link rel="stylesheet" href="../fonts/fonts.css">
<link rel="stylesheet" href="model.css">
</head>
<body>
<nav lang="fr"><a href="../index.html">Retour au calcul</a> · le modèle de l'atmosphère de skycalc, en anglais</nav>
<main>
${body}</main>
</body>
</html>
`;
}
write('docs/model.html', modelDocument());
minified(path.join(web, 'docs', 'model.css'), 'docs/model.css');

// Last, the service worker, with the list of every file made above.
const { version, files } = writeServiceWorker(site);
console.log(`${path.relative(process.cwd(), site)} : ${Object.keys(files).length + 1} fichiers, version ${version}`);
