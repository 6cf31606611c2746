#pragma once

#include "log/ContactTable.h"
#include "query/ContactFilter.h"

#include <cstddef>
#include <map>
#include <string>

// Contacts per band and MODE, for the statistics window's cross table. A contact without a
// band or a mode is in no cell.
using BandModeCounts = std::map<std::string, std::map<std::string, std::size_t>>;

BandModeCounts CountBandModes(const ContactTable& table, const ContactFilter& filter);
