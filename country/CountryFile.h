#pragma once

#include "country/CountryTable.h"

#include <memory>
#include <string>

// Where Debian's hamradio-files package puts the country file.
inline constexpr const char* SystemCountryFile = "/usr/share/hamradio-files/cty.csv";

// The user's own, newer country file, UserDataFilePath("cty.csv") (DAXO/cty.csv beside the
// key file), when it exists; else SystemCountryFile when that exists; else empty.
std::string CountryFilePath();

// Reads and parses a cty.csv file. Throws std::runtime_error naming the file and the problem.
CountryTable LoadCountryTable(const std::string& path);

// The country table of CountryFilePath, or null with `problem` saying, for the user, why there
// is none (no file, or one that cannot be read).
std::unique_ptr<CountryTable> LoadUsersCountryTable(std::string& problem);
