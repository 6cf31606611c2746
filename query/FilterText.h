#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A filter's values as a user types them on the command line.

// "20m, 40M" as {"20M", "40M"}: comma-separated, blanks around items trimmed, empty items
// dropped, ASCII letters upper-cased as the table holds them.
std::vector<std::string> UpperList(std::string_view commaSeparated);
std::string UpperText(std::string_view text);

// "2024-03-09" as 20240309. Throws std::invalid_argument naming the value for anything that is
// not a real day in that form (the days the table keeps: from 1930 on).
std::uint32_t DateFromIso(std::string_view text);
