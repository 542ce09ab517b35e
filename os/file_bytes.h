// A file's bytes read whole, within a size: what the readers of profiles and
// soundings take a person's file in as.
#pragma once

#include <cstddef>
#include <string>

namespace os {

struct FileBytes {
    enum Fault {
        None,
        CannotOpen,  // `reason` says why
        CannotRead,
    } fault = None;
    std::string reason;  // the system's reason, in the user's language
    // At most `most` + 1 bytes: a file larger than `most` shows as such
    // without being read further.
    std::string bytes;
};

// The bytes of the file at `path` (as the system names it).
FileBytes ReadFileBytes(const std::string& path, std::size_t most);

}  // namespace os
