// "Modifier le profil…": the profile in use as a table of its 20 layers, one
// row per layer as its file lists them, one column per field of the file,
// each cell its number as the file writes it. The table is written back as a
// profile file and read by the module as a profile file is read, so it is
// refused for what a file is refused for, in the same French words, told by
// layer and field; a table refused changes nothing. Accepted, it is used as
// an opened profile ("Appliquer") or saved as a profile file ("Enregistrer
// le profil…").
//
//   import('./page/editor.mjs').then((m) => m.openEditor(ctx))

const styles = `
/* Within the window, whatever its size: the cells scroll, the messages and
   the buttons stay in sight below them. */
.profil-editeur { box-sizing: border-box; max-width: calc(100vw - 2em); max-height: calc(100vh - 2em); }
.profil-editeur[open] { display: flex; flex-direction: column; }
.profil-editeur > * { flex: none; }
.profil-editeur h2 { font-size: 1.1em; margin: 0 0 0.5em; }
.profil-editeur > .profil-cellules { overflow: auto; flex: 0 1 auto; min-height: 5em; }
.profil-editeur table { border-collapse: collapse; }
.profil-editeur th, .profil-editeur td { border: 1px solid #999; padding: 0.1em 0.3em; }
/* The layers' numbers and the fields' names stay in sight as the cells scroll. */
.profil-editeur thead th { position: sticky; top: 0; background: Canvas; }
.profil-editeur tbody th { position: sticky; left: 0; background: Canvas; }
.profil-editeur thead th:first-child { left: 0; z-index: 1; }
.profil-editeur input { width: 20ch; font-variant-numeric: tabular-nums; text-align: right; }
.profil-editeur input[aria-invalid="true"] { outline: 2px solid #a00; }
.profil-editeur [role="alert"] { color: #a00; }
.profil-editeur [role="alert"]:empty, .profil-editeur [role="status"]:empty { display: none; }
.profil-editeur .profil-boutons { display: flex; gap: 0.5em; justify-content: flex-end; margin-top: 0.5em; }
`;

// The name an edited profile goes by, used or saved: the opened file's, or,
// for a built-in variant, the one the window suggests when it saves it.
function fileNameOf(ctx, profile) {
  return ctx.openedProfile() === null ? `profil-variante-${ctx.variant}.csv` : profile.name;
}

function element(tag, properties = {}, children = []) {
  const made = Object.assign(document.createElement(tag), properties);
  made.append(...children);
  return made;
}

// Offers `text` as the file `name` to download, from the page itself.
function download(text, name) {
  const address = URL.createObjectURL(new Blob([text], { type: 'text/csv;charset=utf-8' }));
  const link = element('a', { href: address, download: name });
  document.body.append(link);
  link.click();
  link.remove();
  // Revoked once the browser has taken the download in hand.
  setTimeout(() => URL.revokeObjectURL(address), 0);
}

export function openEditor(ctx) {
  const { sc } = ctx;
  const profile = ctx.profileInUse();
  const name = fileNameOf(ctx, profile);
  const table = sc.profileFields(profile.text, profile.name, ctx.decimalMark);

  const dialog = element('dialog', { className: 'profil-editeur' });
  dialog.append(element('style', { textContent: styles }));
  const title = element('h2', { id: 'profil-editeur-titre', textContent: `Modifier le profil — ${profile.name}` });
  dialog.setAttribute('aria-labelledby', title.id);
  const alert = element('p', { id: 'profil-editeur-erreur' });
  alert.setAttribute('role', 'alert');
  const status = element('div', { id: 'profil-editeur-avertissements' });
  status.setAttribute('role', 'status');
  dialog.append(title);

  const inputs = [];  // per row, per field
  if (table.error === undefined) {
    const markText = table.mark === ',' ? 'la virgule' : 'le point';
    dialog.append(element('p', {
      id: 'profil-editeur-aide',
      textContent: 'Une ligne par couche, une colonne par champ du fichier ; les nombres '
        + `s'écrivent avec ${markText} comme marque décimale, comme dans le fichier.`,
    }));
    const head = element('tr', {}, [element('th', { scope: 'col', textContent: 'Couche' })]);
    for (const field of table.fields)
      head.append(element('th', { scope: 'col', textContent: field }));
    const body = element('tbody');
    table.layers.forEach((layer, row) => {
      const line = element('tr', {}, [element('th', { scope: 'row', textContent: String(layer) })]);
      inputs.push(table.fields.map((field, column) => {
        const input = element('input', {
          type: 'text', value: table.cells[row][column], inputMode: 'decimal',
          autocomplete: 'off', spellcheck: false,
        });
        input.setAttribute('aria-label', `Couche ${layer}, champ « ${field} »`);
        input.setAttribute('aria-describedby', 'profil-editeur-aide');
        input.dataset.couche = String(layer);
        input.dataset.champ = field;
        line.append(element('td', {}, [input]));
        return input;
      }));
      body.append(line);
    });
    const grid = element('table', {}, [element('thead', {}, [head]), body]);
    grid.setAttribute('aria-labelledby', title.id);
    dialog.append(element('div', { className: 'profil-cellules' }, [grid]));
  }
  dialog.append(alert, status);

  const button = (text, action) => element('button', { type: 'button', textContent: text, onclick: action });
  const apply = button('Appliquer', () => {
    const checked = check();
    if (checked === null)
      return;
    const refused = ctx.useProfile({ name, text: checked.text });
    if (refused !== null) {
      alert.textContent = refused;
      return;
    }
    if (checked.warnings.length === 0) {
      dialog.close();
      return;
    }
    // Applied: its implausible values are said once, together, before the
    // dialog is closed.
    warn('Profil appliqué ; ses valeurs hors des plages plausibles sont acceptées :', checked.warnings);
    apply.disabled = true;
    cancel.textContent = 'Fermer';
    cancel.focus();
  });
  const save = button('Enregistrer le profil…', () => {
    const checked = check();
    if (checked === null)
      return;
    download(checked.text, name);
    if (checked.warnings.length > 0)
      warn('Profil enregistré ; ses valeurs hors des plages plausibles sont acceptées :', checked.warnings);
  });
  const cancel = button('Annuler', () => dialog.close());
  apply.disabled = save.disabled = table.error !== undefined;
  dialog.append(element('div', { className: 'profil-boutons' }, [apply, save, cancel]));

  function warn(text, warnings) {
    status.replaceChildren(element('p', { textContent: text }),
                           element('ul', {}, warnings.map((warning) => element('li', { textContent: warning }))));
  }

  // The table read back as a profile file: {text, warnings}, or null once
  // the message is shown and its cell focused.
  function check() {
    alert.textContent = '';
    status.replaceChildren();
    for (const input of inputs.flat())
      input.removeAttribute('aria-invalid');
    const edited = { ...table, cells: inputs.map((row) => row.map((input) => input.value)) };
    const answer = sc.profileText(name, edited, ctx.decimalMark);
    if (answer.error === undefined)
      return answer;
    alert.textContent = answer.error;
    const cell = faultyCell(answer);
    if (cell) {
      cell.setAttribute('aria-invalid', 'true');
      cell.focus();
      cell.select();
    }
    return null;
  }

  // The cell a refusal points to: its layer's and field's, the first of its
  // layer's row, or the first of its field's column.
  function faultyCell({ layer, field }) {
    const row = table.layers.indexOf(layer);
    const column = table.fields.indexOf(field);
    if (row >= 0)
      return inputs[row][Math.max(column, 0)];
    return column >= 0 ? inputs[0][column] : null;
  }

  if (table.error !== undefined)
    alert.textContent = table.error;
  dialog.addEventListener('close', () => dialog.remove());
  document.body.append(dialog);
  dialog.showModal();
  (inputs[0]?.[0] ?? cancel).focus();
  return dialog;
}
