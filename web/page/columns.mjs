// The "Colonne" list: where the form's profile comes from, the three
// variants, the standard atmospheres (named by the module) and each file
// opened in this tab, a profile or a sounding. Choosing an entry changes
// nothing else of the page (the form takes it as a profile opened, to apply
// with "Entrée données"); the address follows, without reloading
// (?variante=3, ?variante=3&atmosphere=us1976, ?variante=3&profil=brouillard.csv
// or ?variante=3&sondage=inversion-hiver.txt), so that a link opens the same
// column, and a reload in the same tab the same file (the texts of the files
// opened are kept in the tab's session storage).
import { element } from './dom.mjs';

const STORED = 'skycalc.profils';
const VARIANTS = [1, 2, 3];
// The kinds of file, each its address's parameter and its options' name.
const FILE_KINDS = { profil: 'profile', sondage: 'sounding' };
const PARAMETERS = ['atmosphere', ...Object.keys(FILE_KINDS)];
const variantValue = (variant) => `variante:${variant}`;
const fileValue = ({ kind, name }) => `${kind}:${name}`;

function storedFiles() {
  try {
    const kept = JSON.parse(sessionStorage.getItem(STORED) ?? '[]');
    return Array.isArray(kept)
      ? kept.filter((file) => typeof file?.name === 'string' && typeof file?.text === 'string')
        .map(({ name, text, kind }) => ({ name, text, kind: kind === 'sondage' ? 'sondage' : 'profil' })) : [];
  } catch {
    return [];
  }
}

export class ColumnList {
  // `select`: the list; `atmospheres`: [{ key, name }] as the module gives
  // them; `sourceName(options)`: a source's name as the module writes it;
  // `choose(entry)` runs when a person picks an entry: { variant },
  // { atmosphere } (a key) or { file: { kind, name, text } } (kind "profil"
  // or "sondage").
  constructor(select, atmospheres, sourceName, choose) {
    this.select = select;
    this.sourceName = sourceName;
    this.atmospheres = new Map(atmospheres.map(({ key, name }) => [key, name]));
    select.append(element('optgroup', { label: 'Atmosphères types' },
      atmospheres.map(({ key, name }) => new Option(name, `atmosphere:${key}`))));
    this.filesGroup = null;  // "Fichiers ouverts", from the first file on
    this.files = new Map();
    for (const file of storedFiles())
      this.addOption(file);
    const query = new URLSearchParams(location.search);
    const asked = Number(query.get('variante'));
    this.variant = VARIANTS.includes(asked) && query.get('variante') === String(asked) ? asked : 1;
    // The column the address names: an atmosphere, or a file kept in the tab.
    this.initial = null;
    const key = query.get('atmosphere');
    if (key !== null && this.atmospheres.has(key))
      this.initial = { atmosphere: key };
    for (const kind of Object.keys(FILE_KINDS)) {
      const value = query.get(kind) === null ? null : fileValue({ kind, name: query.get(kind) });
      if (this.initial === null && value !== null && this.files.has(value))
        this.initial = { file: { ...this.files.get(value) } };
    }
    this.show(this.initial?.atmosphere !== undefined ? `atmosphere:${this.initial.atmosphere}`
      : this.initial?.file !== undefined ? fileValue(this.initial.file) : variantValue(this.variant));
    select.addEventListener('change', () => {
      const [kind, ...rest] = select.value.split(':');
      const value = rest.join(':');
      if (kind === 'variante')
        this.variant = Number(value);
      this.follow(kind, value);
      if (kind === 'variante') {
        choose({ variant: this.variant });
      } else if (kind === 'atmosphere') {
        choose({ atmosphere: value });
      } else {
        choose({ file: { ...this.files.get(select.value) } });
      }
    });
  }

  addOption(file) {
    const value = fileValue(file);
    if (!this.files.has(value)) {
      if (this.filesGroup === null) {
        this.filesGroup = element('optgroup', { label: 'Fichiers ouverts' });
        this.select.append(this.filesGroup);
      }
      this.filesGroup.append(new Option(this.sourceName({ [FILE_KINDS[file.kind]]: { name: file.name } }), value));
    }
    this.files.set(value, { kind: file.kind, name: file.name, text: file.text });
  }

  // A file opened (a profile or a sounding, or the editor's table applied):
  // in the list, chosen, and kept for a reload.
  opened(file) {
    this.addOption(file);
    try {
      sessionStorage.setItem(STORED, JSON.stringify([...this.files.values()]));
    } catch {
      // Too large for the session's storage: kept in the list until the page closes.
    }
    this.show(fileValue(file));
  }

  // A standard atmosphere chosen elsewhere than in the list.
  atmosphere(key) {
    this.show(`atmosphere:${key}`);
  }

  // The built-in profile of the variant chosen back in use ("Profil intégré").
  builtIn() {
    this.show(variantValue(this.variant));
  }

  show(value) {
    this.select.value = value;
    const [kind, ...rest] = value.split(':');
    this.follow(kind, rest.join(':'));
  }

  // The address of the column chosen, in place of the page's.
  follow(kind, value) {
    const address = new URL(location.href);
    address.searchParams.set('variante', String(this.variant));
    for (const parameter of PARAMETERS) {
      if (parameter === kind)
        address.searchParams.set(parameter, value);
      else
        address.searchParams.delete(parameter);
    }
    if (address.href !== location.href)
      history.replaceState(history.state, '', address);
  }
}
