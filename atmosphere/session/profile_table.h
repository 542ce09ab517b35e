// A profile as a table of texts that an editor changes cell by cell (the
// window's "Modifier le profil…" and the browser page's), and back. The table
// is read from a profile file's text and written back as one, and that text
// is read and checked by the reader of profile files itself, so an edited
// table is refused for what a file is refused for, in the same French words;
// only the place changes, from the file's line to the table's layer and field:
//   Couche 3, champ « tempi » : « abc » n'est pas un nombre
#pragma once

#include "atmosphere/session/column_source.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace atmosphere::session {

// The table of a profile file: the fields the reader reads (each input and
// the reference pressure, in the file's order; not the layer, nor "variante"
// and "profil", which it ignores), and per row a layer, in the file's order,
// with the texts of those fields as the file writes them, in its decimal mark.
struct ProfileTable {
    char decimalMark = '.';
    std::vector<std::string> fields;
    std::vector<int> layers;                      // the layer of each row
    std::vector<std::vector<std::string>> cells;  // [row][field]
};

// What a field of the table is, for its header: its key as files and messages
// name it, what it is in French and its unit (empty for a number without one):
// {"tempi", "température", "K"}. A key the reader does not know is its own
// caption, without a unit.
struct ProfileTableField {
    std::string key;
    std::string caption;
    std::string unit;
};
ProfileTableField ProfileTableFieldOf(std::string_view key);

// The table of the profile file `text` called `name`. A text the reader
// refuses raises report::ProfileError, with the message that file would get
// (numbers it computes written with `decimalSeparator`).
ProfileTable ProfileTableOf(std::string_view text, std::string_view name, char decimalSeparator);

// The table as a profile file: a header naming the layer and the fields, then
// one record per row, in the spreadsheet convention of its decimal mark.
std::string ProfileTableText(const ProfileTable& table);

// Where a refused table is wrong: the reader's message placed in the table,
// and the cell it points to (layer 0: none; field empty: the layer's row).
struct ProfileTableFault {
    std::string message;
    int layer = 0;
    std::string field;
};

// An edited table read back as the profile file `name`: refused, its fault;
// accepted, its text as a file and what the reader made of it (the profile,
// its source the file `name`, and the warnings of its implausible values,
// each told by layer and field in place of the file's line).
struct ProfileTableReading {
    std::optional<ProfileTableFault> fault;
    std::string text;
    ResolvedSource resolved;
};

// Reads `table` as the profile file `name`, in a computation of its own,
// numbers the messages compute written with `decimalSeparator`. A table whose
// rows do not match its layers is a fault of the caller (SKYCALC_CHECK); one
// whose rows have too few or too many cells is refused as a file would be.
ProfileTableReading ReadProfileTable(const ProfileTable& table, std::string_view name, char decimalSeparator);

}  // namespace atmosphere::session
