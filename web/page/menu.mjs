// The form's context menu: opened by a right click on the painted surface or
// by its button, run with the mouse or the keyboard (arrows, Home, End,
// Enter or Space; Escape closes it). Commands that need a painted click are
// greyed out until one is painted, as in the window.
const NEEDS_PICTURE = ['copier-valeurs', 'copier-image', 'enregistrer-image', 'enregistrer-valeurs'];

export class Menu {
  constructor(list, button, run) {
    this.list = list;
    this.button = button;
    this.run = run;
    this.returnFocus = null;
    button.addEventListener('click', () => {
      if (this.list.hidden) {
        const bounds = button.getBoundingClientRect();
        this.openAt(bounds.left, bounds.bottom, button);
      } else {
        this.close();
      }
    });
    button.addEventListener('keydown', (event) => {
      if (event.key === 'ArrowDown' && this.list.hidden) {
        event.preventDefault();
        const bounds = button.getBoundingClientRect();
        this.openAt(bounds.left, bounds.bottom, button);
      }
    });
    list.addEventListener('click', (event) => {
      const item = event.target.closest('[role=menuitem]');
      if (item !== null)
        this.choose(item);
    });
    list.addEventListener('keydown', (event) => this.key(event));
    document.addEventListener('mousedown', (event) => {
      if (!this.list.hidden && !this.list.contains(event.target) && event.target !== this.button)
        this.close(false);
    });
    for (const item of this.items())
      item.tabIndex = -1;
  }

  items() {
    return [...this.list.querySelectorAll('[role=menuitem]')];
  }

  // {painted, plot}: whether a click painted, and whether it was an estimate.
  setEnabled({ painted = false, plot = false }) {
    for (const item of this.items()) {
      const command = item.dataset.commande;
      const enabled = command === 'tracer' ? plot : NEEDS_PICTURE.includes(command) ? painted : true;
      item.setAttribute('aria-disabled', enabled ? 'false' : 'true');
    }
  }

  openAt(x, y, returnFocus = document.activeElement) {
    this.returnFocus = returnFocus;
    this.list.hidden = false;
    const width = this.list.offsetWidth;
    const height = this.list.offsetHeight;
    this.list.style.left = `${Math.max(0, Math.min(x, window.innerWidth - width))}px`;
    this.list.style.top = `${Math.max(0, Math.min(y, window.innerHeight - height))}px`;
    this.button.setAttribute('aria-expanded', 'true');
    this.items()[0].focus();
  }

  close(restoreFocus = true) {
    this.list.hidden = true;
    this.button.setAttribute('aria-expanded', 'false');
    if (restoreFocus)
      this.returnFocus?.focus?.();
  }

  choose(item) {
    if (item.getAttribute('aria-disabled') === 'true')
      return;
    this.close();
    this.run(item.dataset.commande);
  }

  key(event) {
    const items = this.items();
    const at = items.indexOf(document.activeElement);
    const focus = (k) => items[(k + items.length) % items.length].focus();
    switch (event.key) {
      case 'ArrowDown': focus(at + 1); break;
      case 'ArrowUp': focus(at - 1); break;
      case 'Home': focus(0); break;
      case 'End': focus(items.length - 1); break;
      case 'Enter':
      case ' ': if (at >= 0) this.choose(items[at]); break;
      case 'Escape':
      case 'Tab': this.close(); break;
      default: return;
    }
    event.preventDefault();
  }
}
