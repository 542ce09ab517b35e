/*
 * Decides whether a file's bytes can be read as text and, if not, on which line the first fault of
 * the kind found lies. CheckFileText tests the size, drops the byte order mark, then looks for a
 * NUL and last for malformed UTF-8, stopping at the first test that fails. Offsets count from
 * after the mark, which holds no line feed, so line numbers are unaffected.
 */
#include "atmosphere/report/file_text.h"

namespace atmosphere::report {
namespace {

// The offset of the first byte that is not part of well-formed UTF-8 (no
// overlong form, no surrogate, nothing above U+10FFFF), or npos.
std::size_t FirstNonUtf8(std::string_view text)
{
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    std::size_t k = 0;
    while (k < text.size()) {
        const unsigned c = byte(k);
        if (c < 0x80) {
            ++k;
            continue;
        }
        int continuation = 0;
        unsigned low = 0x80, high = 0xBF;  // the bounds of the second byte
        if (c >= 0xC2 && c <= 0xDF) {
            continuation = 1;
        } else if (c >= 0xE0 && c <= 0xEF) {
            continuation = 2;
            // After E0 a second byte below A0 would be an overlong form; after ED one above 9F
            // would be a surrogate. So E0 80 80 is refused at its first byte.
            low = c == 0xE0 ? 0xA0 : 0x80;
            high = c == 0xED ? 0x9F : 0xBF;
        } else if (c >= 0xF0 && c <= 0xF4) {
            continuation = 3;
            // F0 needs 90 or more to avoid an overlong form, and F4 at most 8F to stay within
            // U+10FFFF.
            low = c == 0xF0 ? 0x90 : 0x80;
            high = c == 0xF4 ? 0x8F : 0xBF;
        } else {
            return k;
        }
        for (int n = 1; n <= continuation; ++n) {
            // A sequence cut short by the end of the text is reported at its lead byte.
            if (k + static_cast<std::size_t>(n) >= text.size())
                return k;
            const unsigned next = byte(k + static_cast<std::size_t>(n));
            if (n == 1 ? (next < low || next > high) : (next < 0x80 || next > 0xBF))
                return k;
        }
        k += static_cast<std::size_t>(continuation) + 1;
    }
    return std::string_view::npos;
}

}  // namespace

std::string_view WithoutByteOrderMark(std::string_view text)
{
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    return text;
}

int LineOf(std::string_view text, std::size_t offset)
{
    int line = 1;
    for (std::size_t k = 0; k < offset; ++k)
        line += text[k] == '\n';
    return line;
}

TextFault CheckFileText(std::string_view bytes, std::size_t most, std::string_view& text)
{
    // A file of exactly `most` bytes passes; a larger one leaves `text` untouched.
    if (bytes.size() > most)
        return {TextFault::TooLarge, 0};
    text = WithoutByteOrderMark(bytes);
    // NUL is well-formed UTF-8, so the next test would let it through.
    if (const std::size_t nul = text.find('\0'); nul != std::string_view::npos)
        return {TextFault::NulByte, LineOf(text, nul)};
    if (const std::size_t bad = FirstNonUtf8(text); bad != std::string_view::npos)
        return {TextFault::NotUtf8, LineOf(text, bad)};
    return {};
}

}  // namespace atmosphere::report
