#pragma once

#include <cstdint>
#include <string_view>

// QSO_DATE as the number YYYYMMDD, so that dates compare and sort as numbers: eight digits of
// a real day (leap years included) from 1930 on. 0 for anything else.
std::uint32_t ParseAdifDate(std::string_view text);

// TIME_ON / TIME_OFF as the number HHMMSS from HHMM (seconds 00) or HHMMSS, or NoAdifTime for
// anything else: 000000 is midnight, so it cannot also mean "no time".
inline constexpr std::uint32_t NoAdifTime = 0xFFFFFFFFu;
std::uint32_t ParseAdifTime(std::string_view text);
