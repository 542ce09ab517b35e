// A file's text whose kind its content tells, as the browser's page takes a
// file opened or dropped on it: a profile file, or else a radiosonde
// sounding of either kind.
#pragma once

#include "atmosphere/session/column_source.h"

#include <string>

namespace atmosphere::session {

// Resolves the file `name`'s `text` as a profile file (TextSource) when the
// profile reader takes it, else as a sounding (SoundingSource, up to the
// column's default top) when the sounding reader does. Refused by both, it
// raises the refusal of the kind the text is nearer: the sounding reader's
// when it begins as a sounding (the header of a listing or of a CSV of
// levels), the profile reader's otherwise. Numbers the messages compute are
// written with `decimalSeparator`.
ResolvedSource ResolveOpenedText(const std::string& name, const std::string& text, char decimalSeparator);

}  // namespace atmosphere::session
