#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Whether bytes without a byte-order mark may be taken as UTF-16.
enum class Utf16Guess { Off, WithoutBom };

enum class TextEncoding { Utf8, Utf16LittleEndian, Utf16BigEndian, Windows1252 };

// How a text file's bytes are written, and how many of them its byte-order mark takes.
struct TextForm {
    TextEncoding Encoding = TextEncoding::Utf8;
    std::size_t BomSize = 0;
};

// The encoding that DecodeText reads the bytes in (see there). Utf8 with a mark may hold
// sequences that are not UTF-8; Utf8 without one never does.
TextForm DetectEncoding(std::string_view bytes, Utf16Guess guess);
// Whether DetectEncoding would answer UTF-16, from the mark or the first 4 KiB alone: ASCII
// reads the same in every other encoding, so this is all a search for ASCII needs to know.
bool IsUtf16(std::string_view bytes, Utf16Guess guess);

// A text file's bytes as UTF-8:
// - a UTF-8 byte-order mark is dropped; what follows is taken as UTF-8, and sequences that are
//   not UTF-8 become U+FFFD;
// - a UTF-16 LE or BE byte-order mark is honoured; with Utf16Guess::WithoutBom so is UTF-16
//   without one when, in the first 4 KiB, more than a third of the bytes at one parity (even or
//   odd) are NUL and no more than a third at the other; unpaired surrogates and an odd last byte
//   become U+FFFD;
// - otherwise valid UTF-8 is kept as it is (returned without a copy), and anything else is read
//   as Windows-1252, whose five unassigned bytes become the C1 controls of the same number.
std::string DecodeText(std::string bytes, Utf16Guess guess);

// Appends `bytes` as UTF-8, each byte that does not belong to a well-formed sequence (stray
// continuation, overlong form, surrogate, beyond U+10FFFF, cut short) replaced by U+FFFD.
void AppendValidUtf8(std::string& out, std::string_view bytes);
std::string ValidUtf8(std::string_view bytes);

// Appends Windows-1252 `bytes` as UTF-8.
void AppendWindows1252(std::string& out, std::string_view bytes);
