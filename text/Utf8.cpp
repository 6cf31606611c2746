/*
 * Decodes one UTF-8 sequence at a time. It checks the lead byte, then checks the second byte
 * against bounds that depend on that lead, then checks any later continuation bytes, taking six
 * bits from each. IsUtf8 walks a text with it, stepping by each sequence's length, and fails at
 * the first Length 0.
 */
#include "text/Utf8.h"

namespace {

bool InRange(unsigned char b, unsigned char first, unsigned char last) {
    return b >= first && b <= last;
}

} // namespace

Utf8Sequence ReadUtf8Sequence(std::string_view text) {
    if (text.empty())
        return {};
    const auto byte = [text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80)
        return {lead, 1};
    // The second byte's bounds are what rule out overlong forms, surrogates and code points
    // past U+10FFFF, without decoding first.
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;
    if (InRange(lead, 0xC2, 0xDF)) {
        length = 2;
    } else if (InRange(lead, 0xE0, 0xEF)) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : low;
        high = lead == 0xED ? 0x9F : high;
    } else if (InRange(lead, 0xF0, 0xF4)) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : low;
        high = lead == 0xF4 ? 0x8F : high;
    } else {
        return {};
    }
    if (text.size() < length || !InRange(byte(1), low, high))
        return {};
    // 0x7F >> length keeps just the lead's payload bits: length 2 keeps 0x1F, length 3 keeps 0x0F
    // and length 4 keeps 0x07, so lead 0xE2 contributes 0x02.
    char32_t codePoint = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        // Byte 1 was already held to its tighter bounds above, so only the later bytes need the
        // plain continuation range.
        if (i > 1 && !InRange(byte(i), 0x80, 0xBF))
            return {};
        codePoint = codePoint << 6 | (byte(i) & 0x3F);
    }
    return {codePoint, length};
}

bool IsUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = ReadUtf8Sequence(text.substr(i)).Length;
        if (length == 0)
            return false;
        i += length;
    }
    return true;
}
