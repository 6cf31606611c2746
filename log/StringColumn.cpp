/*
 * Stores many short texts end to end in `chars`, with `ends[i]` marking where row i's text stops.
 * Row i therefore spans ends[i-1]..ends[i]. Append and Truncate keep both buffers in step.
 */
#include "log/StringColumn.h"

#include <limits>
#include <stdexcept>

void StringColumn::Append(std::string_view value) {
    // Written as a subtraction so the sum cannot overflow, and every offset still fits in uint32.
    if (value.size() > std::numeric_limits<std::uint32_t>::max() - chars.size())
        throw std::length_error("The log holds more text than the contact table can keep.");
    const std::size_t before = chars.size();
    chars.append(value);
    try {
        ends.push_back(static_cast<std::uint32_t>(chars.size()));
    } catch (...) {
        chars.resize(before); // the text would otherwise open the next row
        throw;
    }
}

void StringColumn::Clear() {
    std::string().swap(chars);
    std::vector<std::uint32_t>().swap(ends);
}

void StringColumn::Reserve(std::size_t rows) {
    if (rows <= ends.size())
        return;
    // 12,000 characters over 1,000 rows, growing to 5,000 rows: 12 * 5000 + 625 = 60,625. An empty
    // column has no average, so only `ends` is reserved.
    if (!ends.empty())
        chars.reserve(chars.size() / ends.size() * rows + rows / 8);
    ends.reserve(rows);
}

void StringColumn::Truncate(std::size_t rows) {
    if (rows >= ends.size())
        return;
    ends.resize(rows);
    // After the resize, ends.back() is the end of the last row kept.
    chars.resize(rows == 0 ? 0 : ends.back());
}
