/*
 * Works out how a byte text is encoded and turns it into UTF-8. A byte-order mark decides first;
 * if the caller allows it, UTF-16 is then guessed from the pattern of NULs in the first 4 KiB;
 * failing both, the whole text is UTF-8 when every byte forms valid UTF-8, and Windows-1252
 * otherwise. DetectEncoding and IsUtf16 share that check of the start, and DecodeText dispatches
 * on its result. Malformed input never fails: each bad spot becomes U+FFFD.
 */
#include "text/TextDecoding.h"

#include "text/Utf8.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>

namespace {

using Byte = unsigned char;

// U+FFFD, the Unicode replacement character.
constexpr char32_t Replacement = 0xFFFD;

// Encodes one code point as UTF-8; for example 0xE9 (below 0x800) gives 0xC0|0x03 = 0xC3, then
// 0x80|0x29 = 0xA9. Callers never pass a lone surrogate, because FromUtf16 replaces those first.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

void Append(std::string& out, const Byte* first, const Byte* last) {
    out.append(reinterpret_cast<const char*>(first), static_cast<std::size_t>(last - first));
}

// The first byte at or after p that is not ASCII, sixteen bytes per step: a log is mostly
// ASCII, and this loop is what keeps a large one from waiting on its decoding.
const Byte* SkipAscii(const Byte* p, const Byte* end) {
    // Each byte's high bit; ORing two 8-byte words tests 16 bytes at once, and memcpy reads them
    // without alignment concerns.
    constexpr std::uint64_t high = 0x8080808080808080u;
    while (end - p >= 16) {
        std::uint64_t a, b;
        std::memcpy(&a, p, 8);
        std::memcpy(&b, p + 8, 8);
        if ((a | b) & high)
            break;
        p += 16;
    }
    // Finishes the tail byte by byte, and also finds the exact non-ASCII byte inside the block
    // where the loop above stopped.
    while (p < end && *p < 0x80)
        ++p;
    return p;
}

// The first byte at or after p that does not start a well-formed UTF-8 sequence, or end.
const Byte* EndOfUtf8(const Byte* p, const Byte* end) {
    for (;;) {
        p = SkipAscii(p, end);
        if (p == end)
            return p;
        const std::size_t n =
            ReadUtf8Sequence({reinterpret_cast<const char*>(p), static_cast<std::size_t>(end - p)})
                .Length;
        if (n == 0)
            return p;
        p += n;
    }
}

// 0x80..0x9F; the rest of the upper half is Latin-1. The unassigned five map to themselves.
constexpr char16_t Windows1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

std::string FromWindows1252(const Byte* p, const Byte* end) {
    std::string out;
    const std::size_t size = static_cast<std::size_t>(end - p);
    // One extra eighth is reserved because every non-ASCII byte grows into two or three UTF-8
    // bytes.
    out.reserve(size + size / 8);
    AppendWindows1252(out, std::string_view(reinterpret_cast<const char*>(p), size));
    return out;
}

enum class ByteOrder { LittleEndian, BigEndian };

std::string FromUtf16(const Byte* p, const Byte* end, ByteOrder order) {
    std::string out;
    const std::size_t size = static_cast<std::size_t>(end - p);
    out.reserve(size);
    // An odd last byte is left out of the pairs and turns into one U+FFFD after the loop.
    const Byte* pairsEnd = p + size / 2 * 2;
    auto unit = [order](const Byte* q) -> char32_t {
        return order == ByteOrder::BigEndian ? (q[0] << 8 | q[1]) : (q[1] << 8 | q[0]);
    };
    for (; p < pairsEnd; p += 2) {
        const char32_t u = unit(p);
        // A high surrogate joins with the next unit only if one exists and it is a low surrogate;
        // for example D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
        if (u >= 0xD800 && u <= 0xDBFF && pairsEnd - p > 2) {
            const char32_t low = unit(p + 2);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                AppendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
                p += 2;
                continue;
            }
        }
        // An unpaired high or low surrogate becomes U+FFFD.
        AppendUtf8(out, u >= 0xD800 && u <= 0xDFFF ? Replacement : u);
    }
    if (pairsEnd != end)
        AppendUtf8(out, Replacement);
    return out;
}

// ASCII text in UTF-16 has a NUL in every other byte; many NULs at both parities are binary
// data or padding, not text.
std::optional<ByteOrder> GuessUtf16(const Byte* p, const Byte* end) {
    // At most 4096 bytes are read; for example, with 100 pairs, NULs at more than 33 odd positions
    // and at most 33 even ones mean little-endian, as "A" is 41 00.
    const std::size_t pairs = std::min<std::size_t>(static_cast<std::size_t>(end - p), 4096) / 2;
    std::size_t evenNul = 0, oddNul = 0;
    for (std::size_t i = 0; i < pairs; ++i) {
        evenNul += p[2 * i] == 0;
        oddNul += p[2 * i + 1] == 0;
    }
    const bool evenMany = evenNul * 3 > pairs, oddMany = oddNul * 3 > pairs;
    // Many NULs at both parities, or at neither, give no guess, so the text falls through to the
    // UTF-8 or Windows-1252 check.
    if (evenMany == oddMany)
        return std::nullopt;
    return oddMany ? ByteOrder::LittleEndian : ByteOrder::BigEndian;
}

bool StartsWith(const Byte* p, const Byte* end, const char* prefix, std::size_t n) {
    return static_cast<std::size_t>(end - p) >= n && std::memcmp(p, prefix, n) == 0;
}

} // namespace

namespace {

// What the byte-order mark or, when allowed, the first 4 KiB tell; nothing when only the
// whole text can (UTF-8 or Windows-1252).
std::optional<TextForm> FormFromStart(const Byte* begin, const Byte* end, Utf16Guess guess) {
    if (StartsWith(begin, end, "\xEF\xBB\xBF", 3))
        return TextForm{TextEncoding::Utf8, 3};
    if (StartsWith(begin, end, "\xFF\xFE", 2))
        return TextForm{TextEncoding::Utf16LittleEndian, 2};
    if (StartsWith(begin, end, "\xFE\xFF", 2))
        return TextForm{TextEncoding::Utf16BigEndian, 2};
    if (guess == Utf16Guess::WithoutBom) {
        if (const std::optional<ByteOrder> order = GuessUtf16(begin, end))
            return TextForm{*order == ByteOrder::LittleEndian ? TextEncoding::Utf16LittleEndian
                                                              : TextEncoding::Utf16BigEndian,
                            0};
    }
    return std::nullopt;
}

} // namespace

TextForm DetectEncoding(std::string_view bytes, Utf16Guess guess) {
    const Byte* begin = reinterpret_cast<const Byte*>(bytes.data());
    const Byte* end = begin + bytes.size();
    if (const std::optional<TextForm> form = FormFromStart(begin, end, guess))
        return *form;
    // Without a mark, a text that is valid UTF-8 throughout, pure ASCII included, is taken as
    // UTF-8; a single bad byte makes it Windows-1252.
    if (EndOfUtf8(begin, end) == end)
        return {TextEncoding::Utf8, 0};
    return {TextEncoding::Windows1252, 0};
}

bool IsUtf16(std::string_view bytes, Utf16Guess guess) {
    const Byte* begin = reinterpret_cast<const Byte*>(bytes.data());
    const std::optional<TextForm> form = FormFromStart(begin, begin + bytes.size(), guess);
    // Only the start is checked, so a text with no mark is never scanned to the end here.
    return form && form->Encoding != TextEncoding::Utf8;
}

std::string DecodeText(std::string bytes, Utf16Guess guess) {
    const TextForm form = DetectEncoding(bytes, guess);
    // begin skips the byte-order mark, which is 0 bytes when there is none.
    const Byte* begin = reinterpret_cast<const Byte*>(bytes.data()) + form.BomSize;
    const Byte* end = reinterpret_cast<const Byte*>(bytes.data()) + bytes.size();
    switch (form.Encoding) {
    case TextEncoding::Utf16LittleEndian:
        return FromUtf16(begin, end, ByteOrder::LittleEndian);
    case TextEncoding::Utf16BigEndian:
        return FromUtf16(begin, end, ByteOrder::BigEndian);
    case TextEncoding::Windows1252:
        return FromWindows1252(begin, end);
    case TextEncoding::Utf8:
        break;
    }
    // Only a text with a mark can be UTF-8 that is not valid: without one it would be
    // Windows-1252.
    const std::string_view text(bytes.data() + form.BomSize, bytes.size() - form.BomSize);
    // A marked text with bad bytes is copied with replacements; otherwise the string taken by
    // value is returned as it is, without its mark.
    if (EndOfUtf8(begin, end) != end)
        return ValidUtf8(text);
    bytes.erase(0, form.BomSize);
    return bytes;
}

void AppendValidUtf8(std::string& out, std::string_view bytes) {
    const Byte* p = reinterpret_cast<const Byte*>(bytes.data());
    const Byte* end = p + bytes.size();
    for (;;) {
        // Copies the valid run, writes one U+FFFD for the single byte that stopped it, and carries
        // on from the byte after.
        const Byte* bad = EndOfUtf8(p, end);
        Append(out, p, bad);
        if (bad == end)
            return;
        AppendUtf8(out, Replacement);
        p = bad + 1;
    }
}

void AppendWindows1252(std::string& out, std::string_view bytes) {
    const Byte* p = reinterpret_cast<const Byte*>(bytes.data());
    const Byte* end = p + bytes.size();
    for (;;) {
        const Byte* ascii = SkipAscii(p, end);
        Append(out, p, ascii);
        if (ascii == end)
            return;
        // Bytes 0x80 to 0x9F are looked up in the table, and 0xA0 to 0xFF keep their own value as
        // a code point, so 0xE9 becomes U+00E9, which is C3 A9.
        AppendUtf8(out, *ascii < 0xA0 ? Windows1252High[*ascii - 0x80] : *ascii);
        p = ascii + 1;
    }
}

std::string ValidUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    AppendValidUtf8(out, bytes);
    return out;
}
