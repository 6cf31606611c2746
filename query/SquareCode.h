#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// A 4-character Maidenhead square as a small number, so that squares are counted in a flat
// array instead of hashed as text. Fields A-R, squares 0-9: fewer than kSquareCodes codes.
inline constexpr std::uint16_t kSquareCodes = 18 * 18 * 10 * 10;
inline constexpr std::uint16_t kNoSquare = 0xFFFF;

// The code of a 4-character square (any letter case), or kNoSquare.
std::uint16_t SquareCode(std::string_view square);
std::string SquareName(std::uint16_t code);

// The square's south-west corner in degrees; it spans 1° of latitude and 2° of longitude.
double SquareSouth(std::uint16_t code);
double SquareWest(std::uint16_t code);
