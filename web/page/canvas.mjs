// The window's canvas in the page: the trace lines of a click (one canvas
// call each, as the painters made them) replayed on an HTML canvas, and the
// size of a text in the font the page paints it with, which the painters ask
// for to know where each figure lies.
//
// The window's fonts are "Tahoma" for its defaults and "Arial Bold" for the
// panels; the page paints both with Liberation Sans, which keeps Arial's
// metrics, shipped with the site.
import { element } from './dom.mjs';

export const FAMILY = 'Liberation Sans';
const BOLD = ' Bold';

// The CSS font of a canvas font name and size in points.
export function cssFont(name, points, pixelsOfPoints) {
  const bold = name.length > BOLD.length && name.endsWith(BOLD);
  return `${bold ? 'bold ' : ''}${Math.max(1, pixelsOfPoints(points))}px "${FAMILY}", sans-serif`;
}

function rgb(r, g, b) {
  return `rgb(${r}, ${g}, ${b})`;
}

// Sizes of texts, measured on a canvas of its own: {width, height}, the
// height a line's (ascent and descent, each in whole pixels).
export function textMeasurer(pixelsOfPoints) {
  const context = element('canvas').getContext('2d');
  const lines = new Map();
  const metrics = (font) => {
    let line = lines.get(font);
    if (line === undefined) {
      context.font = font;
      const m = context.measureText('Hg');
      line = { ascent: Math.round(m.fontBoundingBoxAscent), descent: Math.round(m.fontBoundingBoxDescent) };
      lines.set(font, line);
    }
    return line;
  };
  return {
    metrics,
    measure(name, points, text) {
      const font = cssFont(name, points, pixelsOfPoints);
      const line = metrics(font);
      context.font = font;
      return { width: context.measureText(text).width, height: line.ascent + line.descent };
    },
  };
}

// Replays trace lines on a 2D context whose units are the form's pixels. The
// pen, brush and font settings carry from one click to the next, as on the
// window's canvas.
export class Replayer {
  constructor(context, measurer, pixelsOfPoints) {
    this.context = context;
    this.measurer = measurer;
    this.pixelsOfPoints = pixelsOfPoints;
    this.pen = rgb(0, 0, 0);
    this.brush = rgb(255, 255, 255);
    this.brushSolid = true;
    this.fontName = 'Tahoma';
    this.fontSize = 8;
    this.fontColor = rgb(0, 0, 0);
  }

  replay(trace) {
    for (const line of trace.split('\n')) {
      if (line !== '')
        this.call(line);
    }
  }

  call(line) {
    const blank = line.indexOf(' ');
    const what = blank < 0 ? line : line.slice(0, blank);
    const rest = blank < 0 ? '' : line.slice(blank + 1);
    const numbers = () => rest.split(' ').map(Number);
    switch (what) {
      case 'pen.color': this.pen = rgb(...numbers()); break;
      case 'brush.color': this.brush = rgb(...numbers()); this.brushSolid = true; break;
      case 'brush.style': this.brushSolid = false; break;
      case 'font.name': this.fontName = rest; break;
      case 'font.size': this.fontSize = Number(rest); break;
      case 'font.color': this.fontColor = rgb(...numbers()); break;
      case 'rectangle': this.rectangle(...numbers()); break;
      case 'textout': {
        const second = rest.indexOf(' ', rest.indexOf(' ') + 1);
        const [x, y] = rest.slice(0, second).split(' ').map(Number);
        this.textOut(x, y, rest.slice(second + 1));
        break;
      }
      default: throw new Error(`ligne de tracé inconnue : ${line}`);
    }
  }

  // A one-pixel outline in the pen's colour, the inside in the brush's when
  // it is solid: x1 <= x < x2, y1 <= y < y2.
  rectangle(x1, y1, x2, y2) {
    const w = x2 - x1;
    const h = y2 - y1;
    if (w <= 0 || h <= 0)
      return;
    const c = this.context;
    c.fillStyle = this.pen;
    if (this.brushSolid && w > 2 && h > 2) {
      c.fillRect(x1, y1, w, h);
      c.fillStyle = this.brush;
      c.fillRect(x1 + 1, y1 + 1, w - 2, h - 2);
      return;
    }
    c.fillRect(x1, y1, w, 1);
    if (h > 1)
      c.fillRect(x1, y2 - 1, w, 1);
    if (h > 2) {
      c.fillRect(x1, y1 + 1, 1, h - 2);
      if (w > 1)
        c.fillRect(x2 - 1, y1 + 1, 1, h - 2);
    }
  }

  // The text's top-left corner at (x, y), on the brush while it is solid.
  textOut(x, y, text) {
    const c = this.context;
    const font = cssFont(this.fontName, this.fontSize, this.pixelsOfPoints);
    const line = this.measurer.metrics(font);
    c.font = font;
    if (this.brushSolid) {
      const { width } = this.measurer.measure(this.fontName, this.fontSize, text);
      c.fillStyle = this.brush;
      c.fillRect(x, y, Math.ceil(width), line.ascent + line.descent);
    }
    c.fillStyle = this.fontColor;
    c.textBaseline = 'alphabetic';
    c.fillText(text, x, y + line.ascent);
  }
}
