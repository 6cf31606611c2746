#pragma once

// The reading of one ADIF tag and its value, shared by the scanner and HoldsAdif. Inline: the
// scanner spends its time here.

#include "text/AsciiCase.h"
#include "text/Blanks.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string_view>

// The eight-byte searches take the first byte of a word as its lowest.
#if !defined(__BYTE_ORDER__) || __BYTE_ORDER__ != __ORDER_LITTLE_ENDIAN__
#error "adif/AdifTag.h assumes a little-endian machine built with GCC or Clang"
#endif

namespace adif_tag {

// The scanner's loop is faster with the whole of a tag's reading inside it.
#define ADIF_TAG_INLINE inline __attribute__((always_inline))

// What a length counts. ADIF counts bytes; some loggers count a UTF-8 value's characters.
enum class Lengths { Bytes, BytesOrUtf8Characters };

inline bool IsContinuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Whether a tag's `name`, in any case, is `upper`, written in upper case.
inline bool NameIs(std::string_view name, std::string_view upper) {
    if (name.size() != upper.size())
        return false;
    for (std::size_t i = 0; i < name.size(); ++i)
        if (AsciiUpper(name[i]) != upper[i])
            return false;
    return true;
}

// 0x80 in each byte of `word` that equals `c`, 0 in the others (exact, no false hits).
inline std::uint64_t BytesEqual(std::uint64_t word, unsigned char c) {
    constexpr std::uint64_t low7 = 0x7F7F7F7F7F7F7F7Fu;
    const std::uint64_t x = word ^ (0x0101010101010101u * c);
    return ~(((x & low7) + low7) | x | low7);
}

// The first ':', '>' or '<' at or after i, or the end of the text. Names are read eight bytes
// at a step: this and the search for '<' are where the scan spends its time.
inline std::size_t FindNameEnd(std::string_view text, std::size_t i) {
    for (; i + 8 <= text.size(); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, text.data() + i, 8);
        const std::uint64_t hits =
            BytesEqual(word, ':') | BytesEqual(word, '>') | BytesEqual(word, '<');
        if (hits)
            return i + static_cast<std::size_t>(__builtin_ctzll(hits) >> 3);
    }
    while (i < text.size() && text[i] != ':' && text[i] != '>' && text[i] != '<')
        ++i;
    return i;
}

// The next '<' at or after `from`, or the end of the text. Between tags there is mostly a
// blank or two, too few to be worth a call to memchr.
inline std::size_t FindTagStart(std::string_view text, std::size_t from) {
    for (const std::size_t near = std::min(text.size(), from + 4); from < near; ++from)
        if (text[from] == '<')
            return from;
    const void* lt = std::memchr(text.data() + from, '<', text.size() - from);
    return lt ? static_cast<std::size_t>(static_cast<const char*>(lt) - text.data()) : text.size();
}

constexpr std::size_t PastTheEnd = std::numeric_limits<std::size_t>::max();

// Where `count` UTF-8 characters from `begin` end, or PastTheEnd. A character is a lead byte
// with the continuation bytes after it (three at most); any other byte is one on its own, so
// that bytes which are not UTF-8 are counted too.
inline std::size_t Utf8CharactersEnd(std::string_view text, std::size_t begin, std::size_t count) {
    const std::size_t size = text.size();
    std::size_t i = begin;
    while (count > 0) {
        for (std::uint64_t word; count >= 8 && size - i >= 8; i += 8, count -= 8) {
            std::memcpy(&word, text.data() + i, 8);
            if (word & 0x8080808080808080u)
                break;
        }
        if (count == 0)
            break;
        if (i == size)
            return PastTheEnd;
        const bool lead = static_cast<unsigned char>(text[i]) >= 0xC0;
        ++i;
        for (int more = 0; lead && more < 3 && i < size && IsContinuation(text[i]); ++more)
            ++i;
        --count;
    }
    return i;
}

// Whether a value may end at i: at the end of the text, before a tag or before a blank.
ADIF_TAG_INLINE bool MayEndValue(std::string_view text, std::size_t i) {
    return i == text.size() || text[i] == '<' || IsBlank(text[i]);
}

// Where a value of `length` that starts at `begin` ends, or PastTheEnd when its bytes reach past
// the end of the text. Counted in characters when the bytes end inside a UTF-8 character, or
// where no value may end while the characters end where one may; otherwise, and when the
// characters reach past the end, in bytes. A count of characters walks at most four bytes for
// every byte the value then takes, so a scan stays linear.
ADIF_TAG_INLINE std::size_t ValueEnd(std::string_view text, std::size_t begin, std::size_t length,
                                     Lengths lengths) {
    if (length > text.size() - begin)
        return PastTheEnd;
    const std::size_t end = begin + length;
    if (lengths == Lengths::Bytes || MayEndValue(text, end))
        return end;
    const std::size_t characters = Utf8CharactersEnd(text, begin, length);
    if (characters == PastTheEnd)
        return end;
    return IsContinuation(text[end]) || MayEndValue(text, characters) ? characters : end;
}

// How a tag came out. A value is present only with Length.
enum class Shape {
    Broken,     // not a tag: nothing after '<' reads as one
    NoLength,   // <NAME>
    Length,     // <NAME:LENGTH> or <NAME:LENGTH:TYPE>, its value inside the text
    PastTheEnd, // a declared length that reaches past the end of the text
};

struct Tag {
    Shape Form = Shape::Broken;
    std::string_view Name;
    std::string_view Value;
    std::size_t Next = 0; // where the search for the next '<' goes on
};

// Reads the tag whose '<' is at `at`. A tag that does not read as one stops at the character
// that broke it, never past a '<'; one whose length reaches past the end of the text goes on
// after its '>'. Every byte is looked at a bounded number of times, so a scan stays linear
// whatever the text holds.
ADIF_TAG_INLINE Tag ReadTag(std::string_view text, std::size_t at, Lengths lengths) {
    const std::size_t size = text.size();
    std::size_t i = FindNameEnd(text, at + 1);
    Tag tag;
    tag.Next = i;
    if (i == size || text[i] == '<')
        return tag;
    tag.Name = std::string_view(text.data() + at + 1, i - at - 1);
    if (text[i] == '>') {
        tag.Form = Shape::NoLength;
        tag.Next = i + 1;
        return tag;
    }

    const std::size_t digits = ++i;
    std::size_t length = 0;
    // Past this the length is longer than any text can be, and it stops growing.
    constexpr std::size_t huge = std::numeric_limits<std::size_t>::max() / 10;
    for (; i < size && text[i] >= '0' && text[i] <= '9'; ++i)
        if (length < huge)
            length = length * 10 + static_cast<std::size_t>(text[i] - '0');
    tag.Next = i;
    if (i == digits || i == size)
        return tag;
    if (text[i] == ':')
        while (++i < size && text[i] != '>' && text[i] != '<') {
        }
    tag.Next = i;
    if (i == size || text[i] != '>')
        return tag;

    const std::size_t valueBegin = i + 1;
    const std::size_t valueEnd = ValueEnd(text, valueBegin, length, lengths);
    if (valueEnd == PastTheEnd) {
        tag.Form = Shape::PastTheEnd;
        tag.Next = valueBegin;
        return tag;
    }
    tag.Form = Shape::Length;
    tag.Value = std::string_view(text.data() + valueBegin, valueEnd - valueBegin);
    tag.Next = valueEnd;
    return tag;
}

} // namespace adif_tag
