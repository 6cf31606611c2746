#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// One short text per row, all of them end to end in one buffer: four bytes a row beyond the
// text itself, where a std::string would take 32.
class StringColumn {
public:
    // Throws std::length_error once the column would hold more than 4 GiB of text.
    void Append(std::string_view value);
    std::string_view operator[](std::size_t row) const {
        const std::uint32_t begin = row == 0 ? 0 : ends[row - 1];
        return std::string_view(chars).substr(begin, ends[row] - begin);
    }
    std::size_t Size() const { return ends.size(); }
    std::size_t MemoryBytes() const { return chars.capacity() + ends.capacity() * sizeof(ends[0]); }
    void Clear();
    // Room for `rows` rows in all, of the length the rows so far have on average.
    void Reserve(std::size_t rows);
    // Drops the rows from `rows` on.
    void Truncate(std::size_t rows);

private:
    std::string chars;
    std::vector<std::uint32_t> ends;
};
