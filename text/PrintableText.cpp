#include "text/PrintableText.h"

#include <cstdio>

namespace {

// The code point of the UTF-8 sequence that `text` starts with, and its length in bytes: 0 when
// the sequence is not valid UTF-8 (cut short, overlong, a surrogate, past U+10FFFF).
struct Sequence {
    char32_t CodePoint = 0;
    std::size_t Length = 0;
};

Sequence DecodeSequence(std::string_view text) {
    const auto lead = static_cast<unsigned char>(text[0]);
    if (lead < 0x80)
        return {lead, 1};
    const std::size_t length = lead >= 0xF8   ? 0
                               : lead >= 0xF0 ? 4
                               : lead >= 0xE0 ? 3
                               : lead >= 0xC0 ? 2
                                              : 0;
    if (length == 0 || text.size() < length)
        return {};
    char32_t codePoint = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[i]);
        if ((next & 0xC0) != 0x80)
            return {};
        codePoint = (codePoint << 6) | (next & 0x3F);
    }
    static constexpr char32_t Smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (codePoint < Smallest[length] || codePoint > 0x10FFFF ||
        (codePoint >= 0xD800 && codePoint <= 0xDFFF))
        return {};
    return {codePoint, length};
}

bool Hidden(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029 || c == 0x061C ||
           c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2066 && c <= 0x2069);
}

void AppendNumber(std::string& out, const char* format, unsigned number) {
    char escaped[8];
    std::snprintf(escaped, sizeof escaped, format, number);
    out += escaped;
}

void AppendEscaped(std::string& out, char32_t c) {
    if (c == '\n')
        out += "\\n";
    else if (c == '\r')
        out += "\\r";
    else if (c == '\t')
        out += "\\t";
    else
        AppendNumber(out, c < 0x80 ? "\\x%02x" : "\\u%04x", static_cast<unsigned>(c));
}

} // namespace

std::string PrintableText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        const Sequence sequence = DecodeSequence(text);
        if (sequence.Length == 0) {
            AppendNumber(out, "\\x%02x", static_cast<unsigned char>(text[0]));
            text.remove_prefix(1);
            continue;
        }
        if (Hidden(sequence.CodePoint))
            AppendEscaped(out, sequence.CodePoint);
        else
            out.append(text.substr(0, sequence.Length));
        text.remove_prefix(sequence.Length);
    }
    return out;
}
