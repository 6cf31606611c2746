#pragma once

#include <string>

// Whether bytes without a byte-order mark may be taken as UTF-16.
enum class Utf16Guess { Off, WithoutBom };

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
