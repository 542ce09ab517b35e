// The page's two DOM helpers, used by every part of it: an element made with
// its properties, attributes and children, and a file handed to the browser
// as a download.

// `properties` are set as the element's own (textContent, className, value,
// onclick…); `attributes` as its attributes (role, aria-*, data-*, for);
// `children` appended, texts as text.
export function element(tag, properties = {}, children = [], attributes = {}) {
  const made = Object.assign(document.createElement(tag), properties);
  for (const [name, value] of Object.entries(attributes))
    made.setAttribute(name, value);
  made.append(...children);
  return made;
}

// Offers `content` (a Blob, or a text, saved as UTF-8 with `type`) as the
// file `name`. The link stands inside `where`: in an open modal dialog, the
// rest of the page is inert.
export function download(content, name, { type = 'text/csv;charset=utf-8', where = document.body } = {}) {
  const blob = content instanceof Blob ? content : new Blob([content], { type });
  const link = element('a', { href: URL.createObjectURL(blob), download: name, hidden: true });
  where.append(link);
  link.click();
  link.remove();
  // Revoked once the browser has long taken the download in hand.
  setTimeout(() => URL.revokeObjectURL(link.href), 60000);
}
