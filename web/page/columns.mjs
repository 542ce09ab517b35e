// The "Colonne" list: where the form's profile comes from, the three
// variants and each profile opened in this tab. Choosing an entry changes
// nothing else of the page (the form takes it as a profile opened, to apply
// with "Entrée données"); the address follows, without reloading
// (?variante=3, or ?variante=3&profil=brouillard.csv), so that a link opens
// the same column, and a reload in the same tab the same profile (the
// texts of the profiles opened are kept in the tab's session storage).
const STORED = 'skycalc.profils';
const VARIANTS = [1, 2, 3];
const variantValue = (variant) => `variante:${variant}`;
const profileValue = (name) => `profil:${name}`;

function storedProfiles() {
  try {
    const kept = JSON.parse(sessionStorage.getItem(STORED) ?? '[]');
    return Array.isArray(kept)
      ? kept.filter((profile) => typeof profile?.name === 'string' && typeof profile?.text === 'string') : [];
  } catch {
    return [];
  }
}

export class ColumnList {
  // `select`: the list; `choose(entry)` runs when a person picks an entry:
  // { variant } or { profile: { name, text } }.
  constructor(select, choose) {
    this.select = select;
    this.profiles = new Map();
    for (const profile of storedProfiles())
      this.addOption(profile);
    const query = new URLSearchParams(location.search);
    const asked = Number(query.get('variante'));
    this.variant = VARIANTS.includes(asked) && query.get('variante') === String(asked) ? asked : 1;
    const name = query.get('profil');
    this.initialProfile = name !== null && this.profiles.has(name) ? this.profiles.get(name) : null;
    this.show(this.initialProfile ? profileValue(this.initialProfile.name) : variantValue(this.variant));
    select.addEventListener('change', () => {
      const [kind, ...rest] = select.value.split(':');
      const value = rest.join(':');
      if (kind === 'variante') {
        this.variant = Number(value);
        this.follow(null);
        choose({ variant: this.variant });
      } else {
        this.follow(value);
        choose({ profile: { ...this.profiles.get(value) } });
      }
    });
  }

  addOption(profile) {
    if (!this.profiles.has(profile.name))
      this.select.add(new Option(`profil ${profile.name}`, profileValue(profile.name)));
    this.profiles.set(profile.name, { name: profile.name, text: profile.text });
  }

  // A profile opened (a file, or the editor's table applied): in the list,
  // chosen, and kept for a reload.
  opened(profile) {
    this.addOption(profile);
    try {
      sessionStorage.setItem(STORED, JSON.stringify([...this.profiles.values()]));
    } catch {
      // Too large for the session's storage: kept in the list until the page closes.
    }
    this.show(profileValue(profile.name));
  }

  // The built-in profile of the variant chosen back in use ("Profil intégré").
  builtIn() {
    this.show(variantValue(this.variant));
  }

  show(value) {
    this.select.value = value;
    const [kind, ...rest] = value.split(':');
    this.follow(kind === 'profil' ? rest.join(':') : null);
  }

  // The address of the column chosen, in place of the page's.
  follow(profileName) {
    const address = new URL(location.href);
    address.searchParams.set('variante', String(this.variant));
    if (profileName === null)
      address.searchParams.delete('profil');
    else
      address.searchParams.set('profil', profileName);
    if (address.href !== location.href)
      history.replaceState(history.state, '', address);
  }
}
