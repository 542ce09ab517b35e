#include "drawing/png_text.h"

#include <array>
#include <cstdint>
#include <optional>

namespace drawing {
namespace {

// Where a PNG file's header chunk ends: the 8-byte signature, then IHDR
// (length, type, 13 bytes of data, CRC).
constexpr std::size_t kPngHeaderEnd = 8 + 4 + 4 + 13 + 4;

// The CRC-32 of PNG chunks (ISO 3309), over the chunk's type and data.
std::uint32_t Crc32(std::string_view data)
{
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const char byte : data)
        crc = table[(crc ^ static_cast<std::uint8_t>(byte)) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

void AppendBigEndian(std::string& out, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out += static_cast<char>((value >> shift) & 0xFF);
}

// The UTF-8 text in Latin-1, when every character it holds is one of
// Latin-1's (and the text is well-formed).
std::optional<std::string> Latin1(std::string_view utf8)
{
    std::string out;
    for (std::size_t k = 0; k < utf8.size(); ++k) {
        const auto byte = static_cast<std::uint8_t>(utf8[k]);
        if (byte < 0x80) {
            out += static_cast<char>(byte);
        } else if ((byte == 0xC2 || byte == 0xC3) && k + 1 < utf8.size() &&
                   (static_cast<std::uint8_t>(utf8[k + 1]) & 0xC0) == 0x80) {
            out += static_cast<char>(((byte & 0x1F) << 6) | (static_cast<std::uint8_t>(utf8[k + 1]) & 0x3F));
            ++k;
        } else {
            return std::nullopt;
        }
    }
    return out;
}

std::string TextChunk(const std::string& keyword, const std::string& text)
{
    std::string body;
    const std::optional<std::string> latin1 = Latin1(text);
    body += latin1 ? "tEXt" : "iTXt";
    body += keyword;
    body += '\0';
    if (latin1) {
        body += *latin1;
    } else {
        body += std::string_view("\0\0", 2);    // not compressed
        body += std::string_view("fr\0\0", 4);  // its language; no translated keyword
        body += text;
    }
    std::string chunk;
    AppendBigEndian(chunk, static_cast<std::uint32_t>(body.size() - 4));
    chunk += body;
    AppendBigEndian(chunk, Crc32(body));
    return chunk;
}

}  // namespace

std::string WithTextChunks(std::string_view png, std::span<const PngText> texts)
{
    std::string bytes(png);
    if (texts.empty() || bytes.size() < kPngHeaderEnd)
        return bytes;
    std::string chunks;
    for (const auto& [keyword, text] : texts)
        chunks += TextChunk(keyword, text);
    bytes.insert(kPngHeaderEnd, chunks);
    return bytes;
}

}  // namespace drawing
