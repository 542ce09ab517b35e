// skycalc in the browser: the column of 20 layers and its estimates of light,
// radio waves and sound, computed by the model compiled to WebAssembly, the
// same figures as the command line's, bit for bit.
//
//   import { load } from './skycalc.mjs';
//   const sc = await load();
//   const r = sc.sound({ variant: 3, droplet: [0.5, 1.0] });
//   r['son10000hz'][0]          // Float64Array of 20 values, layer 1 first, size 0.5 mm
//   r.total['son10000hz']       // Float64Array, one total per size
//   r.taille, r.tgoutte, r.source
//
// Options: `variant` (1, 2 or 3; 1 when no source is given), `profile`
// ({ name, text }: the text of a profile file, read and checked as
// `skycalc --profile` reads a file), `atmosphere` (a standard atmosphere's
// key, as sc.atmospheres() lists them) or `sounding` ({ name, text }: a
// sounding file's text, of either kind, with `top` in metres if given), one
// of them; for the estimates `droplet` (a number, a
// text with "." or "," as its decimal mark, or an array of them, in
// millimetres); `exact: true` for the exact texts of `skycalc --exact` in
// place of numbers. column() and view() give {key: Float64Array of 20}.
// Errors throw an Error (a TypeError for an option of the wrong kind) whose
// message is the French text the command line gives; implausible values of a
// profile, and sizes clamped, are warned of on the console.
//
// A profile as a table, for an editor of its cells (on the page's thread):
//   const t = sc.profileFields(text, 'brouillard.csv', ',');
//   t.fields   // ['li', 'tempi', …, 'pression'], as the file orders them
//   t.captions, t.units  // per field, for the table's headers: 'température', 'K'
//   t.layers   // [1, 2, …, 20], the layer of each row, as the file orders them
//   t.cells    // per row, the texts of its fields as the file writes them
//   t.mark     // the file's decimal mark, '.' or ','
//   t.cells[2][1] = '281,5';
//   sc.profileText('brouillard.csv', t, ',')  // { text, warnings }
// profileText writes the table as a profile file and reads it back as
// `skycalc --profile` reads a file: a table refused gives { error, layer,
// field }, the reader's French message placed by layer and field in place of
// the file's line, and the cell it points to (layer 0: none; field '': the
// row). A text that is no profile gives profileFields { error }. The last
// argument is the decimal separator of the numbers the messages compute.
//
// load({ worker: true }) computes in a Web Worker, so that a page stays
// responsive during long sweeps: the same functions, giving Promises of the
// same results.
import createSkycalcCore from './skycalc_core.mjs';

const LAYERS = 20;

// The core hands each column over whole, as a Float64Array or as its texts
// in one string, a line each (one crossing out of WebAssembly rather than
// one a value): `count` values, here as the answers' arrays.
function columnOf(column, count) {
  if (typeof column !== 'string')
    return column;
  return count === 0 ? [] : column.split('\n');
}

// Values `from` to `to` of a column: a view of a Float64Array, a copy of texts.
const part = (values, from, to) => (ArrayBuffer.isView(values) ? values.subarray(from, to) : values.slice(from, to));

function columnsOf(columns, count) {
  return Object.fromEntries(Object.entries(columns).map(([key, column]) => [key, columnOf(column, count)]));
}

// The figures of an estimate for each droplet size: the per-layer keys are
// its own enumerable properties (Object.keys(r) lists them), each an array
// with one Float64Array of 20 per size.
export class Estimates {
  constructor(value) {
    const sizes = value.sizes;
    for (const [key, column] of Object.entries(value.layers)) {
      const values = columnOf(column, sizes * LAYERS);
      this[key] = Array.from({ length: sizes }, (_, k) => part(values, k * LAYERS, (k + 1) * LAYERS));
    }
    Object.defineProperties(this, {
      total: { value: columnsOf(value.totals, sizes) },
      taille: { value: columnOf(value.taille, sizes) },
      tgoutte: { value: columnOf(value.tgoutte, sizes) },
      source: { value: value.source },
      estimate: { value: value.estimate },
    });
  }
}

const layerSections = ['column', 'view'];
const estimateSections = ['light', 'radio', 'sound'];

// The value of the core's answer, or its error thrown.
function valueOf(answer) {
  if (answer.error !== undefined)
    throw answer.type === 'TypeError' ? new TypeError(answer.error) : new Error(answer.error);
  for (const warning of answer.value.warnings ?? [])
    console.warn(`skycalc : ${warning}`);
  return answer.value;
}

function checkedOptions(options) {
  if (options === undefined)
    return {};
  if (options === null || typeof options !== 'object' || Array.isArray(options))
    throw new TypeError('options incorrectes : un objet attendu, comme { variant: 3, droplet: 0.5 }');
  return options;
}

const markOf = (separator) => (separator === ',' ? ',' : '.');

function checkedText(value, what) {
  if (typeof value !== 'string')
    throw new TypeError(`${what} de profil incorrect : un texte attendu`);
  return value;
}

// A profile table's answer: a refusal of the page's own table is thrown; a
// refusal of the profile is the answer's `error`.
function profileAnswer(answer) {
  if (answer.type === 'TypeError')
    throw new TypeError(answer.error);
  return answer;
}

// The core's answer for a section, computed on the calling thread.
export function answerOf(core, name, options) {
  if (name === 'csv') {
    const { section, ...sweep } = options;
    return core.csv(section, sweep);
  }
  return layerSections.includes(name) ? core.layers(name, options) : core.estimates(name, options);
}

function resultOf(name, answer) {
  const value = valueOf(answer);
  return layerSections.includes(name) ? columnsOf(value.layers, LAYERS) : new Estimates(value);
}

// What the page's dialogs read besides the figures, on the page's thread:
//   sc.fields('sound')   the section's fields as the catalogue describes them:
//                        [{ key, unit, caption, panel, hasLayers, hasTotal, totalUnit }]
//                        (panel: the estimate's panel it shows, 0 for none)
//   sc.sizes('0.1:2:0.01') the droplet sizes of one size or a range FROM:TO:STEP
//                        as the command line makes them: { texts, taille, tgoutte },
//                        `texts` reading back as the same sizes in `droplet`
//   sc.csv('sound', { variant: 3, droplet: '0.1:2:0.01' })
//                        the command line's CSV of that sweep, the same bytes (with
//                        load({ worker: true }) too: seconds for 191 sizes)
//   sc.boxSize('0,5', ',') the size an edit box's text reads as with that mark
//                        alone, in millimetres, as the window reads its box
//   sc.numberText(x, ',') a figure's text as the window writes it (15 significant digits)
//   sc.plotFigures(captions), sc.plotChoiceTexts(captions, choice),
//   sc.plotFirstChoice('sound'), sc.plotSources(inUse, opened), sc.sourceName(options)
//                        what a plot shows, named and coloured as the window's plot
//   sc.atmospheres()     the standard atmospheres: [{ key, name }], each key one
//                        the `atmosphere` option takes
function textOption(value, what) {
  if (typeof value !== 'string')
    throw new TypeError(`${what} incorrect : un texte attendu, pas « ${typeof value} »`);
  return value;
}

function catalogueFunctions(core) {
  const text = textOption;
  return {
    fields: (section) => valueOf(core.fields(text(section, 'nom de partie'))).fields,
    sizes: (droplet) => {
      const { texts, taille, tgoutte } = valueOf(core.sizes(text(droplet, 'taille de goutte')));
      return { texts, taille, tgoutte };
    },
    csv: (section, options) => valueOf(core.csv(text(section, 'nom de partie'), checkedOptions(options))).text,
    boxSize: (droplet, mark) =>
      valueOf(core.boxSize(text(droplet, 'taille de goutte'), mark === ',' ? ',' : '.')).millimetres,
    numberText: (value, mark = '.') => {
      if (typeof value !== 'number')
        throw new TypeError(`nombre incorrect : un nombre attendu, pas « ${typeof value} »`);
      return core.numberText(value, mark);
    },
    // What a plot of a figure shows, as the window's plot shows it: the
    // figures offered, a choice's layers, title and axes, the curves' sources
    // and colours; `captions` the estimates' buttons' { light, radio, sound }.
    plotFigures: (captions) => valueOf(core.plotFigures(captions)),
    plotChoiceTexts: (captions, choice) => valueOf(core.plotChoiceTexts(captions, choice)),
    plotFirstChoice: (estimate) => valueOf(core.plotFirstChoice(text(estimate, 'estimation'))),
    plotSources: (inUse, opened = null) => valueOf(core.plotSources(inUse, opened)),
    sourceName: (options) => valueOf(core.sourceName(options ?? {})),
    atmospheres: () => valueOf(core.atmospheres()).atmospheres,
  };
}

function coreOptions() {
  return { locateFile: (path) => new URL(path, import.meta.url).href };
}

export async function loadCore() {
  return createSkycalcCore(coreOptions());
}

// `core`: one loadCore() gave already (the page's form computes in it too),
// rather than a core of its own; on the page's thread only.
export async function load({ worker = false, core: given = undefined } = {}) {
  const functions = {};
  if (!worker) {
    const core = given ?? await loadCore();
    for (const name of [...layerSections, ...estimateSections])
      functions[name] = (options) => resultOf(name, answerOf(core, name, checkedOptions(options)));
    Object.assign(functions, catalogueFunctions(core));
    functions.profileFields = (text, name = 'profil', separator = '.') =>
      profileAnswer(core.profileFields(checkedText(text, 'texte'), checkedText(name, 'nom'), markOf(separator)));
    functions.profileText = (name, table, separator = '.') =>
      profileAnswer(core.profileText(checkedText(name, 'nom'), table, markOf(separator)));
    return functions;
  }
  const thread = new Worker(new URL('./worker.mjs', import.meta.url), { type: 'module' });
  const pending = new Map();
  let next = 0;
  thread.onmessage = ({ data }) => {
    const { resolve } = pending.get(data.id);
    pending.delete(data.id);
    resolve(data.answer);
  };
  thread.onerror = (event) => {
    const error = new Error(`le calcul en arrière-plan a échoué : ${event.message ?? 'raison inconnue'}`);
    for (const { reject } of pending.values())
      reject(error);
    pending.clear();
  };
  const ask = (name, options) =>
    new Promise((resolve, reject) => {
      const id = next++;
      pending.set(id, { resolve, reject });
      thread.postMessage({ id, name, options });
    });
  for (const name of [...layerSections, ...estimateSections])
    functions[name] = async (options) => resultOf(name, await ask(name, checkedOptions(options)));
  // The sweep's CSV, long to write (every figure's exact text): in the worker too.
  functions.csv = async (section, options) =>
    valueOf(await ask('csv', { ...checkedOptions(options), section: textOption(section, 'nom de partie') })).text;
  return functions;
}
