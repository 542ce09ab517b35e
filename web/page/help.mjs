// "Premiers pas": the short help of index.html, opened from the bar's
// button, and once by itself on a person's first visit (remembered on this
// browser). Escape or "Fermer" closes it, the focus back where it was.
const SEEN = 'skycalc.premiers-pas-vus';

function seen() {
  try {
    return localStorage.getItem(SEEN) === 'oui';
  } catch {
    return true;  // nowhere to remember it: not opened at every visit
  }
}

export function startHelp(dialog, button) {
  const open = () => {
    const returnFocus = document.activeElement;
    dialog.addEventListener('close', () => returnFocus?.focus?.(), { once: true });
    dialog.showModal();
  };
  button.addEventListener('click', open);
  if (!seen()) {
    try {
      localStorage.setItem(SEEN, 'oui');
    } catch {
      // Shown once more at the next visit.
    }
    open();
  }
}
