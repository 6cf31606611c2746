#pragma once

#include "query/ContactFilter.h"

#include <cstddef>
#include <string>
#include <vector>

// One 4-character square worked by the contacts a filter passes (see ContactSquares.h).
struct WorkedSquare {
    std::string Square;              // "FN31"
    double South = 0, West = 0;      // the south-west corner; the square spans 1° by 2°
    std::size_t Contacts = 0;
    std::size_t Confirmed = 0;       // of Contacts, those confirmed (IsConfirmed)
    std::vector<std::string> Bands;  // the bands it was worked on, as the table names them, by frequency
};

// Every square worked by the rows that pass `filter`, sorted by name.
std::vector<WorkedSquare> WorkedSquares(const ContactTable& table, const ContactFilter& filter);
