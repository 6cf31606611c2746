#include "log/StringColumn.h"

#include <limits>
#include <stdexcept>

void StringColumn::Append(std::string_view value) {
    if (value.size() > std::numeric_limits<std::uint32_t>::max() - chars.size())
        throw std::length_error("The log holds more text than the contact table can keep.");
    chars.append(value);
    ends.push_back(static_cast<std::uint32_t>(chars.size()));
}

void StringColumn::Clear() {
    std::string().swap(chars);
    std::vector<std::uint32_t>().swap(ends);
}

void StringColumn::Reserve(std::size_t rows) {
    if (rows <= ends.size())
        return;
    if (!ends.empty())
        chars.reserve(chars.size() / ends.size() * rows + rows / 8);
    ends.reserve(rows);
}
