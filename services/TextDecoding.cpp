/*
 * Turns a text file's bytes into UTF-8. A leading byte-order mark chooses the decoder; without
 * one, the whole input is checked for well-formed UTF-8, and anything else goes through a per-byte
 * Windows-1252 table. Every decoder writes through AppendUtf8. Both UTF-8 paths share
 * Utf8SequenceLength, so validating and repairing judge well-formedness the same way.
 */
#include "services/TextDecoding.h"

#include <cstdint>

namespace {

// Written once for each byte or unit that cannot be decoded.
constexpr char32_t Replacement = 0xFFFD;

// Encodes one code point in one to four bytes, from U+0000 up to U+10FFFF. For example, U+00E9
// gives 0xC0|3 = 0xC3, then 0x80|0x29 = 0xA9.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

unsigned char Byte(std::string_view s, std::size_t i) {
    return static_cast<unsigned char>(s[i]);
}

// Length of the well-formed UTF-8 sequence at `pos`, 0 when there is none (overlong forms,
// surrogates and values past U+10FFFF are not well-formed).
std::size_t Utf8SequenceLength(std::string_view s, std::size_t pos) {
    const unsigned char lead = Byte(s, pos);
    if (lead < 0x80)
        return 1;
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF; // bounds of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // After E0, a second byte of 80–9F would be an overlong form, and after ED, A0–BF would be
        // a surrogate, so the allowed range narrows. E0 80 80 fails because 0x80 < 0xA0.
        if (lead == 0xE0)
            low = 0xA0;
        if (lead == 0xED)
            high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        // In the same way, F0 followed by 80–8F is overlong, and F4 followed by 90 or more lies
        // past U+10FFFF.
        if (lead == 0xF0)
            low = 0x90;
        if (lead == 0xF4)
            high = 0x8F;
    } else {
        return 0;
    }
    // Callers keep pos below s.size(), so the subtraction cannot wrap. A sequence cut off by the
    // end of the input returns 0.
    if (s.size() - pos < length || Byte(s, pos + 1) < low || Byte(s, pos + 1) > high)
        return 0;
    for (std::size_t i = 2; i < length; ++i)
        if ((Byte(s, pos + i) & 0xC0) != 0x80)
            return 0;
    return length;
}

bool IsUtf8(std::string_view s) {
    for (std::size_t pos = 0; pos < s.size();) {
        const std::size_t length = Utf8SequenceLength(s, pos);
        if (length == 0)
            return false;
        pos += length;
    }
    return true;
}

std::string FromUtf8(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t pos = 0; pos < s.size();) {
        const std::size_t length = Utf8SequenceLength(s, pos);
        // Each byte that starts no well-formed sequence becomes one U+FFFD, and the scan moves on
        // by one byte. FF C3 5A gives two U+FFFD, then Z.
        if (length == 0) {
            AppendUtf8(out, Replacement);
            ++pos;
        } else {
            out.append(s, pos, length);
            pos += length;
        }
    }
    return out;
}

std::string FromUtf16(std::string_view s, bool bigEndian) {
    const auto unit = [&](std::size_t i) -> char32_t {
        return bigEndian ? (Byte(s, i) << 8) | Byte(s, i + 1) : (Byte(s, i + 1) << 8) | Byte(s, i);
    };
    std::string out;
    // Each two-byte unit gives at most three UTF-8 bytes, and a four-byte surrogate pair gives
    // four.
    out.reserve(s.size() / 2 * 3);
    std::size_t i = 0;
    for (; i + 1 < s.size(); i += 2) {
        char32_t cp = unit(i);
        // A high surrogate joins the next unit only when four bytes remain and that unit is a low
        // surrogate. For example, D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 3 < s.size()) {
            const char32_t low = unit(i + 2);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                i += 2;
            }
        }
        AppendUtf8(out, cp >= 0xD800 && cp <= 0xDFFF ? Replacement : cp);
    }
    // An odd length leaves one byte that forms no unit.
    if (i < s.size())
        AppendUtf8(out, Replacement);
    return out;
}

std::string FromWindows1252(std::string_view s) {
    static constexpr char16_t HighControls[32] = {
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    std::string out;
    // The reserve is only a first guess: table entries above U+07FF take three bytes, so the
    // string may still grow.
    out.reserve(s.size() * 2);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const unsigned char b = Byte(s, i);
        // Only bytes 0x80–0x9F go through the table; every other byte keeps its own value as the
        // code point.
        AppendUtf8(out, b >= 0x80 && b < 0xA0 ? HighControls[b - 0x80] : b);
    }
    return out;
}

// substr clamps to the string's size, so input shorter than the prefix compares unequal.
bool StartsWith(std::string_view s, std::string_view prefix) {
    return s.substr(0, prefix.size()) == prefix;
}

} // namespace

// Marks are tested before validity, so a UTF-8 mark is stripped rather than kept, and FF FE or FE
// FF chooses the byte order. Empty input matches no mark, passes IsUtf8 and comes back empty.
std::string DecodeText(std::string_view bytes) {
    if (StartsWith(bytes, "\xEF\xBB\xBF"))
        return FromUtf8(bytes.substr(3));
    if (StartsWith(bytes, "\xFF\xFE"))
        return FromUtf16(bytes.substr(2), false);
    if (StartsWith(bytes, "\xFE\xFF"))
        return FromUtf16(bytes.substr(2), true);
    if (IsUtf8(bytes))
        return std::string(bytes);
    return FromWindows1252(bytes);
}
