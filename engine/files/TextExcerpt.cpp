/*
 * Turns arbitrary bytes into a short printable excerpt. TextExcerpt walks the text and copies
 * printable ASCII and the sequences SequenceLength accepts, escaping other bytes one at a time, so
 * a bad byte never swallows its neighbours.
 */
#include "engine/files/TextExcerpt.h"

namespace engine {

namespace {
// Length of the UTF-8 sequence starting at `i`, 0 when the bytes there are not one.
std::size_t SequenceLength(std::string_view s, std::size_t i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char lead = byte(i);
    std::size_t length = 0;
    unsigned min = 0;
    // C0 and C1 are left out because they could only encode values below 0x80, and leads above F4
    // would pass 0x10FFFF.
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2, min = 0x80;
    else if (lead >= 0xE0 && lead <= 0xEF)
        length = 3, min = 0x800;
    else if (lead >= 0xF0 && lead <= 0xF4)
        length = 4, min = 0x10000;
    else
        return 0;
    if (i + length > s.size())
        return 0;
    // Keeps the payload bits of the lead byte: E2 82 AC has length 3, so E2 & 0x0F is 2, and the
    // two following bytes make it 0x20AC.
    unsigned code = lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80)
            return 0;
        code = (code << 6) | (byte(i + k) & 0x3F);
    }
    // Refuses values written longer than needed, such as E0 80 80, and the surrogate range.
    if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    return length;
}
} // namespace

std::string TextExcerpt(std::string_view text, std::size_t maxChars) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    std::size_t chars = 0;
    std::size_t i = 0;
    while (i < text.size() && chars < maxChars) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
            ++i;
        } else if (const std::size_t n = c >= 0x80 ? SequenceLength(text, i) : 0; n > 0) {
            out.append(text.substr(i, n));
            i += n;
        } else {
            if (c == '\t')
                out += "\\t";
            else if (c == '\n')
                out += "\\n";
            else if (c == '\r')
                out += "\\r";
            else
                out += {'\\', 'x', kHex[c >> 4], kHex[c & 0xF]};
            ++i;
        }
        // An escape counts as one character though it may take four bytes, so 60 characters give
        // at most 240 bytes before the dots.
        ++chars;
    }
    if (i < text.size())
        out += "...";
    return out;
}

} // namespace engine
