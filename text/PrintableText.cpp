/*
 * Walks the text one UTF-8 sequence at a time, copying printable sequences unchanged and writing
 * escapes for hidden characters and for bytes that do not start valid UTF-8.
 */
#include "text/PrintableText.h"

#include "text/Utf8.h"

#include <cstdio>

namespace {

bool Hidden(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029 || c == 0x061C ||
           c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2066 && c <= 0x2069);
}

void AppendNumber(std::string& out, const char* format, unsigned number) {
    // Hidden code points go no higher than 0x2069, so the longest escape, a backslash, "u" and
    // four hex digits, fits in eight bytes with its NUL.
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
        const Utf8Sequence sequence = ReadUtf8Sequence(text);
        // A length of 0 means this byte does not begin a well-formed sequence; it is escaped
        // alone, and decoding starts again at the next byte.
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
