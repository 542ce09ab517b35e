// The form's zoom: the window keeps its geometry (its 1050 × 470 surface,
// every control at its place), and the box around it follows the page.
// "ajusté à la page" shows the whole surface, at its own size where the page
// is wide enough (as a maximised window), smaller on a narrow screen; a
// fixed zoom keeps its size, and the surface scrolls inside its box when the
// page is narrower. The choice is remembered on this browser.
const KEY = 'skycalc.zoom';
const FIT = 'ajuste';

function remembered() {
  try {
    return localStorage.getItem(KEY);
  } catch {
    return null;  // storage refused (a private window's settings)
  }
}

export class Zoom {
  // `select`: the zoom control; `box`: the form's box (its --zoom); `room`:
  // the element whose width the box may take; `width`: the surface's.
  constructor(select, box, room, width) {
    this.select = select;
    this.box = box;
    this.room = room;
    this.width = width;
    this.scale = 1;
    const kept = remembered();
    if (kept !== null && [...select.options].some((option) => option.value === kept))
      select.value = kept;
    select.addEventListener('change', () => {
      try {
        localStorage.setItem(KEY, select.value);
      } catch {
        // Not remembered, still applied.
      }
      this.apply();
    });
    new ResizeObserver(() => this.apply()).observe(room);
    this.apply();
  }

  // The width the window's box may take: the room's, less its padding and
  // the window's borders.
  available() {
    const style = getComputedStyle(this.room);
    const inner = this.room.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight);
    const frame = this.box.parentElement;
    const borders = frame.offsetWidth - frame.clientWidth;
    return Math.max(0, inner - borders);
  }

  apply() {
    const chosen = this.select.value;
    const scale = chosen === FIT ? Math.min(1, this.available() / this.width) : Number(chosen);
    // Rounded down, so that the box is never wider than its room.
    this.scale = Math.max(0.1, Math.floor(scale * 10000) / 10000);
    this.box.style.setProperty('--zoom', String(this.scale));
    this.box.dataset.zoom = String(this.scale);
  }
}
