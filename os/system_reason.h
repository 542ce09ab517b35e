// The system's own words for why a file could not be opened, read or
// written, in the user's language: the window, the command line and the
// Python module say a refused file the way the rest of the session (ls,
// cp...) says it. Needs no toolkit.
#pragma once

#include <string>

namespace os {

// The C library's message for the error number `error` (an errno value), in
// the language of the user's messages (LC_ALL, LC_MESSAGES, LANG and
// LANGUAGE, read at each call), in UTF-8: "Aucun fichier ou dossier de ce
// type" in a French session. Only the messages' category is taken from the
// environment: the process's locale, and so every number conversion, stays
// as it is. Where the user's language cannot be loaded, the C library's
// untranslated message.
std::string SystemReason(int error);

}  // namespace os
