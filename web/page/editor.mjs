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

import { download, element } from './dom.mjs';

// What each field of a profile file holds, in the words of its column's
// header (the catalogue gives its unit); a field not named here shows its
// key alone.
const CAPTIONS = {
  li: 'épaisseur',
  tempi: 'température',
  zetao2: "fraction massique d'oxygène",
  zetaco: 'fraction massique de CO',
  zetaco2: 'fraction massique de CO2',
  zetanox: "fraction massique d'oxydes d'azote (l'azote est le reste)",
  saturation: 'vapeur au départ, multiple de la limite de condensation',
  pression: 'pression, dans la seule couche de référence',
};

// The name an edited profile goes by, used or saved: the one the module
// suggests for the profile opened (a file's own, or as the window saves an
// atmosphere's or a sounding's), or, for a built-in variant, the one the
// window suggests when it saves it.
function fileNameOf(ctx, profile) {
  return ctx.openedSource() === null ? `profil-variante-${ctx.variant}.csv` : profile.name;
}

export function openEditor(ctx) {
  const { sc } = ctx;
  const profile = ctx.profileInUse();
  const name = fileNameOf(ctx, profile);
  const table = sc.profileFields(profile.text, profile.name, ctx.decimalMark);

  const units = new Map(sc.fields('profile').map((field) => [field.key, field.unit]));
  const dialog = element('dialog', { className: 'profil-editeur' });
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
    for (const field of table.fields) {
      const unit = units.get(field) ?? '';
      head.append(element('th', { scope: 'col' }, [
        element('span', { className: 'champ', textContent: field }),
        ...(CAPTIONS[field] ? [element('span', { className: 'legende', textContent: CAPTIONS[field] })] : []),
        ...(unit ? [element('span', { className: 'unite', textContent: `(${unit})` })] : []),
      ]));
    }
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
    download(checked.text, name, { where: dialog });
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
