#pragma once

#include <cstddef>
#include <string_view>

// The UTF-8 sequence that a text starts with.
struct Utf8Sequence {
    char32_t CodePoint = 0;
    std::size_t Length = 0; // in bytes; 0 when the sequence is not well-formed UTF-8
};

// Reads the sequence at the start of `text`. Not well-formed (Length 0): an empty text, a stray
// continuation byte, a lead byte that no sequence starts with, an overlong form, a surrogate, a
// code point beyond U+10FFFF and a sequence cut short.
Utf8Sequence ReadUtf8Sequence(std::string_view text);

// Whether the whole text is well-formed UTF-8.
bool IsUtf8(std::string_view text);
