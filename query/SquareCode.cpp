/*
 * Packs a 4-character Maidenhead square into a number below kSquareCodes, and unpacks it into its
 * name and its south-west corner. The code is mixed-radix: field letters in base 18 and digits in
 * base 10, longitude before latitude. SquareName, SquareSouth and SquareWest each undo it with the
 * same divisions.
 */
#include "query/SquareCode.h"

#include "text/AsciiCase.h"

namespace {

int FieldIndex(char c) {
    const char upper = AsciiUpper(c);
    return upper >= 'A' && upper <= 'R' ? upper - 'A' : -1;
}

int DigitIndex(char c) {
    return c >= '0' && c <= '9' ? c - '0' : -1;
}

} // namespace

std::uint16_t SquareCode(std::string_view square) {
    if (square.size() != 4)
        return kNoSquare;
    const int lonField = FieldIndex(square[0]), latField = FieldIndex(square[1]);
    const int lonDigit = DigitIndex(square[2]), latDigit = DigitIndex(square[3]);
    if (lonField < 0 || latField < 0 || lonDigit < 0 || latDigit < 0)
        return kNoSquare;
    // Example: "FN31" has longitude field 5 and latitude field 13, so ((5*18+13)*10+3)*10+1 =
    // 10331.
    return static_cast<std::uint16_t>(((lonField * 18 + latField) * 10 + lonDigit) * 10 + latDigit);
}

std::string SquareName(std::uint16_t code) {
    const int latDigit = code % 10, lonDigit = code / 10 % 10;
    const int latField = code / 100 % 18, lonField = code / 1800;
    return {static_cast<char>('A' + lonField), static_cast<char>('A' + latField),
            static_cast<char>('0' + lonDigit), static_cast<char>('0' + latDigit)};
}

double SquareSouth(std::uint16_t code) {
    // For 10331 the latitude field is 10331/100%18 = 13 and the digit is 1, so -90+130+1 = 41; the
    // longitude is -180+5*20+3*2 = -74.
    return -90.0 + (code / 100 % 18) * 10 + code % 10;
}

double SquareWest(std::uint16_t code) {
    return -180.0 + (code / 1800) * 20 + (code / 10 % 10) * 2;
}
