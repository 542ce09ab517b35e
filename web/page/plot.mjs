// "Tracer la courbe…": a figure of an estimate against the droplet size,
// 0.1 to 2 mm by 0.01 mm (the 191 sizes of `skycalc --droplet 0.1:2:0.01`),
// for the column in use and, on demand, the three variants, the profile
// opened and the standard atmospheres, as the desktop window's plot draws
// it: every name, colour, title and file name is the module's, as the
// window takes them from atmosphere/painting/plot_figures. The sweeps are
// computed by the module in its worker, so that the page answers meanwhile;
// the chart is uPlot, served from the site (vendor/uplot/).
//
//   import('./page/plot.mjs').then((m) => m.openPlot(ctx))
//
// gives the <dialog> it opened; its `chart` is the uPlot chart drawn (its
// `data`: the sizes in mm, then one array per curve shown, null where not
// computed yet), and data-pret="oui" says every curve shown is computed.
import { load } from '../skycalc.mjs';
import uPlot from '../vendor/uplot/uPlot.esm.js';
import { download, element } from './dom.mjs';

const ESTIMATES = ['light', 'radio', 'sound'];

// The module in its worker, loaded once for every dialog.
let computing = null;
function worker() {
  computing ??= load({ worker: true });
  return computing;
}

// uPlot's style sheet, linked once (the dialog's own is the page's).
function linkStyles() {
  if (document.querySelector('link[data-courbe]'))
    return;
  document.head.append(element('link', { rel: 'stylesheet', href: new URL('../vendor/uplot/uPlot.min.css', import.meta.url).href },
    [], { 'data-courbe': '' }));
}

let dialogs = 0;

class PlotDialog {
  constructor(ctx) {
    this.ctx = ctx;
    this.sc = ctx.sc;
    this.mark = ctx.decimalMark === ',' ? ',' : '.';
    this.number = (value) => this.sc.numberText(value, this.mark);
    this.id = `courbe-${++dialogs}`;

    // The figures offered, in the window's order, the sweep of the abscissa
    // and the names a saved plot is offered.
    this.plot = this.sc.plotFigures(ctx.estimateCaptions);
    const last = ctx.lastEstimate();
    this.setChoice(this.sc.plotFirstChoice(ESTIMATES.includes(last) ? last : 'light'));
    this.log = false;

    this.sizes = this.sc.sizes(this.plot.sweep);
    this.x = Array.from(this.sizes.taille);
    this.markMillimetres = this.boxSize();

    // The curves' columns, as the module lists them: the column in use
    // first, shown always; then the variants, the profile opened and the
    // standard atmospheres, each shown on demand.
    const inUse = ctx.columnInUse().options;
    const opened = ctx.openedSource();
    this.sources = this.sc.plotSources(inUse, opened).map(({ name, colour, kind, options }) => ({
      name, colour, kind,
      options: kind === 'column' ? inUse : kind === 'opened' ? opened : options,
      shown: kind === 'column',
    }));
    // Each source's figures of an estimate for every size, under
    // `${source}/${estimate}`: asked of the worker, then computed
    // ({ result } or { error }).
    this.asked = new Set();
    this.computed = new Map();
    this.errors = [];
    // The values' CSV of each estimate, once written (a promise).
    this.csvTexts = {};

    this.build();
  }

  // The figure chosen, as the module keeps it (a layer where the figure has
  // no total), and its texts: its layers, title, axes, unit and where it lies.
  setChoice(choice) {
    this.texts = this.sc.plotChoiceTexts(this.ctx.estimateCaptions, choice);
    this.choice = this.texts.choice;
    this.key = this.plot.figures.find((figure) => figure.estimate === this.choice.estimate
      && figure.panel === this.choice.panel).key;
  }

  // The edit box's size in millimetres when its text reads, else null.
  boxSize() {
    try {
      return this.sc.boxSize(this.ctx.dropletText(), this.mark);
    } catch {
      return null;
    }
  }

  build() {
    linkStyles();
    const id = (name) => `${this.id}-${name}`;
    const dialog = element('dialog', { className: 'courbe' }, [], { 'aria-labelledby': id('titre') });
    this.element = dialog;
    this.heading = element('h2', { id: id('titre') });

    this.figureBox = element('select', { id: id('figure') });
    for (const figure of this.plot.figures)
      this.figureBox.add(new Option(figure.name, `${figure.estimate}/${figure.panel}`));
    this.layerBox = element('select', {}, [], { 'aria-label': 'couche' });
    this.logBox = element('input', { type: 'checkbox' });
    const choices = element('div', { className: 'choix' }, [
      element('span', { className: 'figure' }, [element('label', { htmlFor: id('figure'), textContent: 'Figure :' }),
        this.figureBox]),
      this.layerBox,
      element('label', {}, [this.logBox, ' échelle logarithmique']),
    ]);

    // The variants and the profile opened, a box each in their colour; the
    // standard atmospheres, whose names are long, in a list that opens over
    // the chart, its summary counting those shown.
    const overlay = element('fieldset', {}, [element('legend', { textContent: 'Superposer :' })]);
    this.atmospheresSummary = element('summary');
    const atmospheres = element('div', { className: 'atmospheres-liste' }, [], { role: 'group' });
    this.atmospheres = element('details', { className: 'atmospheres' }, [this.atmospheresSummary, atmospheres]);
    atmospheres.setAttribute('aria-label', 'Atmosphères types');
    this.sources.forEach((source, s) => {
      if (source.kind === 'column')
        return;
      const box = element('input', { type: 'checkbox' });
      box.addEventListener('change', () => this.showSource(s, box.checked));
      const label = element('label', {}, [box, ` ${source.name}`]);
      label.style.color = source.colour;
      (source.kind === 'atmosphere' ? atmospheres : overlay).append(label);
    });
    overlay.append(this.atmospheres);
    this.progress = element('progress', {}, [], { 'aria-label': 'calcul des courbes' });
    overlay.append(this.progress);

    this.plotArea = element('div', { className: 'trace' }, [], { role: 'img' });
    this.hover = element('output', {}, [], { 'aria-live': 'polite' });
    this.status = element('p', { className: 'erreur' }, [], { role: 'status' });

    const button = (text, run) => element('button', { type: 'button', textContent: text, onclick: run });
    this.valuesButton = button('Enregistrer les valeurs…', () => this.saveValues());
    const buttons = element('div', { className: 'boutons' }, [
      button("Enregistrer l'image…", () => this.saveImage()),
      this.valuesButton,
      button('Fermer', () => dialog.close()),
    ]);

    dialog.append(this.heading, choices, overlay, this.plotArea, this.hover, this.status, buttons);

    this.figureBox.addEventListener('change', () => {
      const [estimate, panel] = this.figureBox.value.split('/');
      this.choose({ estimate, panel: Number(panel), layer: this.choice.layer });
    });
    this.layerBox.addEventListener('change', () => {
      this.choose({ ...this.choice, layer: Number(this.layerBox.value) });
    });
    this.logBox.addEventListener('change', () => {
      this.log = this.logBox.checked;
      this.update();
    });
    // The chart follows its area, which the dialog's size gives.
    const resizing = new ResizeObserver(() => this.fit());
    resizing.observe(this.plotArea);
    this.resizing = resizing;
    // Escape closes (the modal dialog's cancel); closed, it leaves the page.
    dialog.addEventListener('close', () => {
      resizing.disconnect();
      this.chart?.destroy();
      dialog.remove();
    });

    document.body.append(dialog);
    dialog.showModal();
    this.fillChoices();
    this.computeMissing();
    this.update();
  }

  fillChoices() {
    this.figureBox.value = `${this.choice.estimate}/${this.choice.panel}`;
    this.layerBox.replaceChildren(...this.texts.layers.map(({ layer, name }) => new Option(name, String(layer))));
    this.layerBox.value = String(this.choice.layer);
  }

  choose(choice) {
    this.setChoice(choice);
    this.fillChoices();
    this.computeMissing();
    this.update();
  }

  showSource(s, shown) {
    this.sources[s].shown = shown;
    this.computeMissing();
    this.update();
  }

  // "Atmosphères types", with the number of them shown.
  countAtmospheres() {
    const shown = this.sources.filter((source) => source.kind === 'atmosphere' && source.shown).length;
    this.atmospheresSummary.textContent = shown === 0 ? 'Atmosphères types' : `Atmosphères types (${shown})`;
  }

  keyOf(s, estimate = this.choice.estimate) {
    return `${s}/${estimate}`;
  }

  // Asks the worker for each shown curve's sweep not asked yet (the column
  // in use always: the values saved are its).
  computeMissing() {
    this.sources.forEach((source, s) => {
      const key = this.keyOf(s);
      if ((s !== 0 && !source.shown) || this.asked.has(key))
        return;
      const estimate = this.choice.estimate;
      this.asked.add(key);
      worker()
        .then((module) => module[estimate]({ ...source.options, droplet: this.sizes.texts }))
        .then((result) => ({ result }), (error) => ({ error: error.message }))
        .then((answer) => {
          this.computed.set(key, answer);
          if (answer.error && !this.errors.includes(answer.error))
            this.errors.push(answer.error);
          if (this.element.open)
            this.update();
        });
    });
  }

  // The values of source s's curve for the figure chosen, one per size, or
  // null where not computed.
  curve(s) {
    const answer = this.computed.get(this.keyOf(s));
    if (!answer?.result)
      return null;
    const r = answer.result;
    if (this.choice.layer === 0) {
      const totals = r.total[this.key];
      return totals ? Array.from(totals) : null;
    }
    const layers = r[this.key];
    return layers ? layers.map((values) => values[this.choice.layer - 1]) : null;
  }

  ready() {
    return this.sources.every((source, s) => !source.shown || this.computed.has(this.keyOf(s)));
  }

  // The curves drawn: the sources shown, in order, with their values.
  curves() {
    const curves = [];
    this.sources.forEach((source, s) => {
      if (source.shown)
        curves.push({ source, values: this.curve(s) ?? this.x.map(() => null) });
    });
    return curves;
  }

  update() {
    const curves = this.curves();
    const ready = this.ready();
    const finite = curves.flatMap((curve) => curve.values.filter((value) => value !== null && Number.isFinite(value)));
    const canLog = finite.length > 0 && finite.every((value) => value > 0);
    this.logBox.disabled = !canLog && ready;
    const log = this.log && canLog;

    this.countAtmospheres();
    this.heading.textContent = `Courbe — ${this.texts.title}`;
    this.plotArea.setAttribute('aria-label', `${this.texts.title}, selon la ${this.texts.xLabel}`);
    this.status.textContent = this.errors.join('\n');
    this.progress.hidden = ready;
    this.element.dataset.pret = ready ? 'oui' : 'non';
    this.element.dataset.figure = `${this.key}/${this.texts.where}`;
    if (this.markMillimetres !== null)
      this.element.dataset.marque = this.number(this.markMillimetres);

    // Every source has its series, hidden until it is shown; the figure
    // chosen comes as new data. Only a change of scale makes a new chart:
    // uPlot fixes a scale's distribution (linear, logarithmic) at creation.
    const data = [this.x, ...this.sources.map((source, s) => this.curve(s) ?? this.x.map(() => null))];
    if (this.chart === undefined || this.chartLog !== log) {
      this.chart?.destroy();
      this.chart = this.newChart(log, data);
      this.chartLog = log;
      this.element.chart = this.chart;
      this.resizing.observe(this.chart.root.querySelector('.u-legend'));
    } else {
      this.sources.forEach((source, s) => {
        if (this.chart.series[s + 1].show !== source.shown)
          this.chart.setSeries(s + 1, { show: source.shown });
      });
      this.chart.setData(data);
    }
    // The legend names the curves shown: as it grows or shrinks, the plot
    // above it takes the rest of its area.
    this.fit();
    this.hover.textContent = '';
  }

  newChart(log, data) {
    const tick = (value) => String(Number(value.toPrecision(12))).replace('.', this.mark);
    const value = (u, number) => (number === null ? '—' : this.number(number));
    const options = {
      ...this.plotSize(),
      scales: { x: { time: false }, y: log ? { distr: 3 } : {} },
      axes: [
        { label: this.texts.xLabel, values: (u, splits) => splits.map(tick) },
        { label: () => this.texts.yLabel, size: 80, values: (u, splits) => splits.map((split) => (split === null ? '' : tick(split))) },
      ],
      series: [
        { label: 'taille (mm)', value },
        ...this.sources.map((source) => ({
          label: source.name, stroke: source.colour, width: 1.5, show: source.shown, points: { show: false }, value,
        })),
      ],
      cursor: { drag: { x: false, y: false } },
      hooks: {
        draw: [(u) => this.drawMark(u)],
        setCursor: [(u) => this.showHover(u)],
      },
    };
    return new uPlot(options, data, this.plotArea);
  }

  // The plot's size: its area's, less the legend below it.
  plotSize() {
    const legend = this.plotArea.querySelector('.u-legend')?.offsetHeight ?? 0;
    return { width: Math.max(this.plotArea.clientWidth, 160), height: Math.max(this.plotArea.clientHeight - legend, 120) };
  }

  fit() {
    const size = this.plotSize();
    if (this.chart !== undefined && (size.width !== this.chart.width || size.height !== this.chart.height))
      this.chart.setSize(size);
  }

  // The edit box's size: a dashed line, and a dot on each curve where it
  // crosses it.
  drawMark(u) {
    const mark = this.markMillimetres;
    if (mark === null || mark < this.x[0] || mark > this.x[this.x.length - 1])
      return;
    const context = u.ctx;
    const left = u.valToPos(mark, 'x', true);
    context.save();
    context.strokeStyle = 'rgb(120, 120, 120)';
    context.setLineDash([6, 4]);
    context.lineWidth = devicePixelRatio;
    context.beginPath();
    context.moveTo(left, u.bbox.top);
    context.lineTo(left, u.bbox.top + u.bbox.height);
    context.stroke();
    context.setLineDash([]);
    let after = this.x.findIndex((size) => size >= mark);
    const before = Math.max(after - 1, 0);
    for (let s = 1; s < u.data.length; ++s) {
      if (!u.series[s].show)
        continue;
      const [a, b] = [u.data[s][before], u.data[s][after]];
      if (a === null || b === null)
        continue;
      const span = this.x[after] - this.x[before];
      const value = span > 0 ? a + (b - a) * (mark - this.x[before]) / span : b;
      context.fillStyle = u.series[s].stroke();
      context.beginPath();
      context.arc(left, u.valToPos(value, 'y', true), 3.5 * devicePixelRatio, 0, 2 * Math.PI);
      context.fill();
    }
    context.restore();
  }

  // The point under the pointer: the curve nearest to it at the size the
  // cursor is on, its size and its value.
  showHover(u) {
    const k = u.cursor.idx;
    if (k === null || k === undefined || u.cursor.top === undefined || u.cursor.top < 0) {
      this.hover.textContent = '';
      return;
    }
    let nearest = null;
    for (let s = 1; s < u.data.length; ++s) {
      if (!u.series[s].show)
        continue;
      const value = u.data[s][k];
      if (value === null || !Number.isFinite(value))
        continue;
      const distance = Math.abs(u.valToPos(value, 'y') - u.cursor.top);
      if (nearest === null || distance < nearest.distance)
        nearest = { s, value, distance };
    }
    if (nearest === null) {
      this.hover.textContent = '';
      return;
    }
    const { unit } = this.texts;
    this.hover.dataset.courbe = String(this.curves().findIndex((curve) => curve.source === this.sources[nearest.s - 1]));
    this.hover.dataset.indice = String(k);
    this.hover.textContent = `${u.series[nearest.s].label}\ntaille ${this.number(this.x[k])} mm\n` +
      `${this.number(nearest.value)}${unit ? ` ${unit}` : ''}`;
  }

  // The chart as a picture: the title, the plot and the legend.
  picture() {
    const plot = this.chart.ctx.canvas;
    const ratio = plot.width / this.chart.width;
    const curves = this.chart.series.slice(1).filter((series) => series.show);
    const line = 22 * ratio;
    const canvas = element('canvas', { width: plot.width, height: plot.height + line * (2 + curves.length) });
    const context = canvas.getContext('2d');
    context.fillStyle = 'white';
    context.fillRect(0, 0, canvas.width, canvas.height);
    context.fillStyle = 'black';
    context.font = `bold ${14 * ratio}px sans-serif`;
    context.textBaseline = 'middle';
    context.fillText(this.texts.title, 10 * ratio, line / 2);
    context.drawImage(plot, 0, line);
    context.font = `${13 * ratio}px sans-serif`;
    curves.forEach((series, c) => {
      const y = line * 1.5 + plot.height + c * line;
      context.strokeStyle = series.stroke();
      context.lineWidth = 2 * ratio;
      context.beginPath();
      context.moveTo(10 * ratio, y);
      context.lineTo(40 * ratio, y);
      context.stroke();
      context.fillText(series.label, 48 * ratio, y);
    });
    return canvas;
  }

  saveImage() {
    this.picture().toBlob((blob) => download(blob, this.plot.imageName, { where: this.element }), 'image/png');
  }

  // The command line's CSV of the column in use for the estimate plotted,
  // written in the worker (every figure's exact text takes seconds).
  async saveValues() {
    const estimate = this.choice.estimate;
    this.valuesButton.disabled = true;
    this.valuesButton.classList.add('attente');
    this.valuesButton.setAttribute('aria-busy', 'true');
    this.status.textContent = 'écriture des valeurs…';
    try {
      this.csvTexts[estimate] ??= (await worker()).csv(estimate, { ...this.sources[0].options, droplet: this.plot.sweep });
      const text = await this.csvTexts[estimate];
      this.status.textContent = this.errors.join('\n');
      download(text, this.plot.valuesName, { where: this.element });
    } catch (error) {
      delete this.csvTexts[estimate];
      this.status.textContent = error.message;
    } finally {
      this.valuesButton.disabled = false;
      this.valuesButton.classList.remove('attente');
      this.valuesButton.removeAttribute('aria-busy');
    }
  }
}

export function openPlot(ctx) {
  return new PlotDialog(ctx).element;
}
