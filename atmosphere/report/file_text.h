// A person's file taken as text, as the readers of profiles and soundings
// take it: within a size, without a NUL byte, well-formed UTF-8, a byte order
// mark at its start ignored.
#pragma once

#include <cstddef>
#include <string_view>

namespace atmosphere::report {

// A file's text without the UTF-8 byte order mark it may begin with.
std::string_view WithoutByteOrderMark(std::string_view text);

// The line (1 for the first) of the byte at `offset`.
int LineOf(std::string_view text, std::size_t offset);

// Why a file's bytes are not text a reader takes, and on which line.
struct TextFault {
    enum Kind {
        None,
        TooLarge,  // more than the reader's most bytes
        NulByte,
        NotUtf8,  // a byte that is not part of well-formed UTF-8
    } kind = None;
    int line = 0;
};

// The fault of `bytes` as a file of at most `most` bytes, or none; `text` is
// then its text, without its byte order mark.
TextFault CheckFileText(std::string_view bytes, std::size_t most, std::string_view& text);

}  // namespace atmosphere::report
