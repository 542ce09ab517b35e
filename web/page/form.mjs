// The window's form in the page: five buttons, the edit box, the painted
// surface with its tooltips, the accessible table of the last click, and the
// context menu's commands (also behind the "Commandes" button). The clicks,
// the column and the profile in use are the compiled form's (PageForm), the
// same as the window's; its painting comes as trace lines, replayed here.
// Around it: the column list, the zoom, "Premiers pas" and the service
// worker that keeps the site for a visit without its server.
import { load, loadCore } from '../skycalc.mjs';
import { Replayer, textMeasurer, FAMILY } from './canvas.mjs';
import { ColumnList } from './columns.mjs';
import { download, element } from './dom.mjs';
import { startHelp } from './help.mjs';
import { Menu } from './menu.mjs';
import { keepOffline } from './offline.mjs';
import { Zoom } from './zoom.mjs';

const WIDTH = 1050;
const HEIGHT = 470;
const byId = (id) => document.getElementById(id);

// The decimal mark of the browser's language.
export function decimalMarkOf(language) {
  const part = new Intl.NumberFormat(language).formatToParts(1.5).find((p) => p.type === 'decimal');
  return part?.value === ',' ? ',' : '.';
}

const ESTIMATES = { Button2: 'view', Button3: 'light', Button4: 'radio', Button5: 'sound' };

class Page {
  constructor(core, sc) {
    this.core = core;
    this.sc = sc;
    this.decimalMark = decimalMarkOf(navigator.language);
    this.columns = new ColumnList(byId('variante'), sc.atmospheres(), (options) => sc.sourceName(options),
      (entry) => this.chooseColumn(entry));
    this.form = new core.PageForm(this.columns.variant, this.decimalMark);
    this.canvas = byId('toile');
    this.measurer = textMeasurer(core.pixelsOfPoints);
    this.setUpCanvas();
    this.replayer = new Replayer(this.context, this.measurer, core.pixelsOfPoints);
    this.box = byId('boite');
    this.tip = byId('bulle');
    this.edit = byId('Edit1');
    // The options (as the module's) of the profile in use when it is not a
    // variant's: { profile }, { sounding } (their names and texts) or
    // { atmosphere }; and of the one the column was filled from.
    this.opened = null;
    this.columnOptions = null;
    this.last = null;
    this.menu = new Menu(byId('menu'), byId('commandes'), (command) => this.run(command));
    this.zoom = new Zoom(byId('zoom'), byId('form1'), document.querySelector('main'), WIDTH);
  }

  get variant() {
    return this.columns.variant;
  }

  setUpCanvas() {
    const ratio = window.devicePixelRatio || 1;
    this.canvas.width = Math.round(WIDTH * ratio);
    this.canvas.height = Math.round(HEIGHT * ratio);
    this.context = this.canvas.getContext('2d');
    this.context.setTransform(ratio, 0, 0, ratio, 0, 0);
  }

  start() {
    byId('Button1').addEventListener('click', () => this.enter());
    for (const [id, estimate] of Object.entries(ESTIMATES))
      byId(id).addEventListener('click', (event) => this.paint(estimate, event.currentTarget));
    const surface = byId('surface');
    surface.addEventListener('mousemove', (event) => this.hover(event));
    surface.addEventListener('mouseleave', () => this.hideTip());
    byId('form1').addEventListener('scroll', () => this.hideTip());
    surface.addEventListener('contextmenu', (event) => {
      if (event.target !== this.canvas && event.target !== surface)
        return;
      event.preventDefault();
      this.hideTip();
      this.menu.openAt(event.clientX, event.clientY);
    });
    this.acceptDrops(byId('form1'));
    byId('fichier-profil').addEventListener('change', (event) => this.openFile(event.target));
    for (const control of document.querySelectorAll('#surface .control, #commandes'))
      control.disabled = false;
    byId('chargement').remove();
    const initial = this.columns.initial;
    if (initial?.atmosphere !== undefined)
      this.useAtmosphere(initial.atmosphere);
    else if (initial?.file !== undefined)
      this.useFile(initial.file);
    this.showTitle();
    this.menu.setEnabled({});
  }

  showTitle() {
    const title = this.form.title();
    document.title = `skycalc · ${title}`;
    byId('titre').textContent = title;
  }

  // "Entrée données": the column filled from the profile in use.
  enter() {
    this.form.enter();
    this.columnOptions = this.opened;
    this.showTitle();
  }

  // Another entry of the column list: the form takes it as a profile opened;
  // the size typed, the picture and the table stay.
  chooseColumn({ variant, atmosphere, file }) {
    if (variant !== undefined) {
      this.form.useVariant(variant);
      this.opened = null;
      this.showTitle();
      return;
    }
    const refused = atmosphere !== undefined ? this.useAtmosphere(atmosphere) : this.useFile(file);
    if (refused !== null)
      this.say(refused);
  }

  // A painting click, painted as the window paints it; its error in the box.
  paint(estimate, button) {
    const answer = this.form.click(estimate, button.textContent, this.edit.value,
      (name, points, text) => this.measurer.measure(name, points, text));
    if (answer.painted) {
      this.context.clearRect(0, 0, WIDTH, HEIGHT);
      this.replayer.replay(answer.trace);
      this.last = this.form.lastClick();
      this.showTable(this.last.sheet);
      this.menu.setEnabled({ painted: true, plot: this.last.estimate !== 'view' });
    }
    if (answer.error !== undefined)
      this.say(answer.error, button);
  }

  // The tooltip of the place under the pointer, outside the controls; the
  // surface's pixel under it whatever the zoom.
  hover(event) {
    if (event.target !== this.canvas) {
      this.hideTip();
      return;
    }
    const bounds = this.canvas.getBoundingClientRect();
    const x = Math.floor((event.clientX - bounds.left) * WIDTH / bounds.width);
    const y = Math.floor((event.clientY - bounds.top) * HEIGHT / bounds.height);
    const tip = this.form.tipAt(x, y);
    if (tip.text === '') {
      this.hideTip();
      return;
    }
    this.tip.textContent = tip.text;
    this.tip.hidden = false;
    // Beside the pointer, within the viewport.
    const left = Math.min(event.clientX + 12, window.innerWidth - this.tip.offsetWidth - 4);
    const below = event.clientY + 16;
    const top = below + this.tip.offsetHeight > window.innerHeight ? event.clientY - this.tip.offsetHeight - 8 : below;
    this.tip.style.left = `${Math.max(4, left)}px`;
    this.tip.style.top = `${Math.max(4, top)}px`;
  }

  hideTip() {
    this.tip.hidden = true;
  }

  // The last click's figures for screen readers (and anyone): named after
  // the button, one row per layer and the totals, one column per panel;
  // scrolling sideways in its frame on a narrow screen.
  showTable(sheet) {
    const table = element('table', { id: 'tableau' });
    table.createCaption().textContent = sheet.name;
    const head = table.createTHead().insertRow();
    for (const text of ['', ...sheet.columns])
      head.append(element('th', { scope: 'col', textContent: text }));
    const body = table.createTBody();
    sheet.rows.forEach((name, r) => {
      const row = body.insertRow();
      row.append(element('th', { scope: 'row', textContent: name }));
      sheet.cells[r].forEach((text, c) => {
        const cell = row.insertCell();
        cell.textContent = text;
        if (sheet.descriptions[r][c] !== '')
          cell.title = sheet.descriptions[r][c];
      });
    });
    const frame = element('div', { className: 'tableau-cadre', tabIndex: 0 }, [table],
      { role: 'region', 'aria-label': `Valeurs : ${sheet.name}` });
    byId('valeurs').replaceChildren(frame);
  }

  // The window's message box: an error, or a warning, with its OK button.
  say(message, returnFocus = document.activeElement, title = 'skycalc') {
    byId('boite-titre').textContent = title;
    byId('boite-texte').textContent = message;
    this.box.addEventListener('close', () => returnFocus?.focus?.(), { once: true });
    if (!this.box.open)
      this.box.showModal();
  }

  async run(command) {
    try {
      switch (command) {
        case 'copier-valeurs': await this.copy(true); break;
        case 'copier-image': await this.copy(false); break;
        case 'enregistrer-image': download(await this.pictureFile(), 'skycalc.png'); break;
        case 'enregistrer-valeurs': download(this.form.clickCsv(), 'skycalc.csv'); break;
        case 'tracer': (await import('./plot.mjs')).openPlot(this.context_()); break;
        case 'ouvrir-profil': byId('fichier-profil').value = ''; byId('fichier-profil').click(); break;
        case 'enregistrer-profil': {
          const file = this.form.profileFile();
          download(file.text, file.name);
          break;
        }
        case 'profil-integre':
          this.form.useBuiltIn();
          this.opened = null;
          this.columns.builtIn();
          this.showTitle();
          break;
        case 'modifier-profil': (await import('./editor.mjs')).openEditor(this.context_()); break;
        default: break;
      }
    } catch (error) {
      this.say(error.message);
    }
  }

  // The picture as a PNG file, with the click's text fields.
  async pictureFile() {
    const blob = await new Promise((resolve) => this.canvas.toBlob(resolve, 'image/png'));
    const bytes = new Uint8Array(await blob.arrayBuffer());
    const software = 'skycalc (navigateur)';
    // The creation time in RFC 2822's form, as the window writes it.
    const now = new Date().toUTCString().replace(/GMT$/, '+0000');
    const file = this.form.pictureFile(bytes, software, now);
    return new Blob([file], { type: 'image/png' });
  }

  async copy(withValues) {
    const items = { 'image/png': await this.pictureFile() };
    if (withValues)
      items['text/plain'] = new Blob([this.form.copiedText()], { type: 'text/plain' });
    try {
      await navigator.clipboard.write([new ClipboardItem(items)]);
    } catch (error) {
      throw new Error(`la copie dans le presse-papiers a été refusée : ${error.message}`);
    }
  }

  // A profile's text (the editor's table) made the profile in use: null, or
  // the message that refused it (nothing changed then).
  useProfile({ name, text }) {
    return this.used(this.form.useProfileText(name, text), { kind: 'profil', name, text });
  }

  // A file's text made the profile in use, a profile file or else a
  // sounding, as its content tells (the module's rule): null, or the
  // message that refused it.
  useFile({ name, text }) {
    const answer = this.form.useFileText(name, text);
    return this.used(answer, { kind: answer.kind, name, text });
  }

  // What the form answered of a file: in the list and in use, its
  // implausible values said once; or its refusal.
  used(answer, file) {
    if (answer.error !== undefined)
      return answer.error;
    this.opened = { [file.kind === 'sondage' ? 'sounding' : 'profile']: { name: file.name, text: file.text } };
    this.columns.opened(file);
    this.showTitle();
    if (answer.warnings.length > 0)
      this.say(answer.warnings.join('\n'), document.activeElement, 'Avertissement');
    return null;
  }

  // A standard atmosphere made the profile in use: null, or the refusal.
  useAtmosphere(key) {
    const answer = this.form.useAtmosphere(key);
    if (answer.error !== undefined)
      return answer.error;
    this.opened = { atmosphere: key };
    this.columns.atmosphere(key);
    this.showTitle();
    return null;
  }

  async openFile(input) {
    const file = input.files?.[0];
    if (file !== undefined)
      await this.openDroppedFile(file);
  }

  async openDroppedFile(file) {
    const refused = this.useFile({ name: file.name, text: await file.text() });
    if (refused !== null)
      this.say(refused);
  }

  acceptDrops(area) {
    area.addEventListener('dragover', (event) => {
      if ([...event.dataTransfer.types].includes('Files')) {
        event.preventDefault();
        event.dataTransfer.dropEffect = 'copy';
      }
    });
    area.addEventListener('drop', (event) => {
      const file = event.dataTransfer.files?.[0];
      if (file === undefined)
        return;
      event.preventDefault();
      this.openDroppedFile(file);
    });
  }

  // What the plot and the profile editor know of the page.
  context_() {
    const page = this;
    return this.context$ ??= {
      sc: this.sc,
      decimalMark: this.decimalMark,
      get variant() {
        return page.variant;
      },
      // The column painted and the profile opened, as the module's options.
      columnInUse: () => {
        const sources = this.form.sources();
        const options = sources.columnKind === 'variante' || this.columnOptions === null
          ? { variant: sources.columnVariant }
          : structuredClone(this.columnOptions);
        return { name: sources.column, options };
      },
      openedSource: () => (this.opened === null ? null : structuredClone(this.opened)),
      lastEstimate: () => this.last?.estimate ?? null,
      dropletText: () => this.edit.value,
      profileInUse: () => this.form.profileFile(),
      useProfile: (profile) => this.useProfile(profile),
      estimateCaptions: {
        light: byId('Button3').textContent,
        radio: byId('Button4').textContent,
        sound: byId('Button5').textContent,
      },
    };
  }
}

startHelp(byId('premiers-pas'), byId('aide'));
keepOffline(byId('mise-a-jour'), byId('recharger')).catch((error) => {
  // The page works as well without: only a visit without the server fails.
  console.warn(`skycalc : le site ne sera pas gardé hors ligne : ${error.message}`);
});
const [core] = await Promise.all([loadCore(), document.fonts.load(`8px "${FAMILY}"`),
  document.fonts.load(`bold 8px "${FAMILY}"`)]);
export const page = new Page(core, await load({ core }));
page.start();
globalThis.skycalcPage = page.context_();
document.body.dataset.pret = 'oui';
