#pragma once

#include <string_view>

// Reads FREQ (MHz): digits with at most one decimal point, above zero. No sign, exponent,
// blank or locale: a comma is not a decimal point. Answers false, leaving `value` alone, for
// anything else.
bool ParseFrequency(std::string_view mhz, double& value);

// A whole number of digits only, within min..max; -1 for anything else, empty included.
// min must not be negative, so -1 always means "none".
int ParseAdifInteger(std::string_view text, int min, int max);

// DXCC entity codes (0 is "not an entity"; three digits leave room for new entities), CQ zones
// and ITU zones.
inline int ParseDxcc(std::string_view text) { return ParseAdifInteger(text, 0, 999); }
inline int ParseCqZone(std::string_view text) { return ParseAdifInteger(text, 1, 40); }
inline int ParseItuZone(std::string_view text) { return ParseAdifInteger(text, 1, 90); }
