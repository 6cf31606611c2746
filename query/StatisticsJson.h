#pragma once

#include "query/Statistics.h"

#include <string>

// The statistics as one line of JSON, keys in this order:
// {"contacts": N, "placed": N, "bands": {"20m": {"contacts": N, "squares": N, "dxcc": N}, ...},
//  "modes": {"FT8": N, ...}, "squares": N, "dxcc": N, "continents": {"EU": N, ...},
//  "years": {"2024": N, ...}, "farthest": {"call": "C", "km": 1234.5}}
// Band names lower case, in the order of Statistics::Bands; "farthest" is null when there is
// none, so that the key is always there; km with one decimal. Texts from the log are made valid
// UTF-8 and escaped.
std::string StatisticsJson(const Statistics& statistics);
