#pragma once

#include "log/ContactTable.h"

#include <cstddef>
#include <cstdint>

// The 4-character squares a contact was worked in: its GRIDSQUARE's first four characters when
// the grid square is valid, and each valid square of VUCC_GRIDS; each square once.
struct ContactSquares {
    static constexpr std::size_t kMost = 5; // a grid square and four VUCC squares
    std::uint16_t Codes[kMost];
    std::size_t Count = 0;

    const std::uint16_t* begin() const { return Codes; }
    const std::uint16_t* end() const { return Codes + Count; }
};

ContactSquares SquaresOf(const ContactTable& table, ContactTable::Row row);
