#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>

// Texts that repeat across a log (bands, modes, countries), each kept once and named by a small
// number. Id 0 is the empty text.
class StringPool {
public:
    using Id = std::uint16_t;
    static constexpr Id kEmpty = 0;

    StringPool();
    // The map's keys view the pool's own texts: a copy would view the original's. A move keeps
    // the deque's texts where they are.
    StringPool(const StringPool&) = delete;
    StringPool& operator=(const StringPool&) = delete;
    StringPool(StringPool&&) = default;
    StringPool& operator=(StringPool&&) = default;
    // The value's id. A pool that already holds 65,535 texts gives kEmpty for a new one and
    // counts it in Overflowed(): only a damaged or hostile log has that many modes or bands.
    Id Intern(std::string_view value);
    std::string_view operator[](Id id) const { return texts[id]; }
    std::size_t Size() const { return texts.size(); }
    std::size_t Overflowed() const { return overflowed; }
    std::size_t MemoryBytes() const;
    void Clear();

private:
    std::deque<std::string> texts; // a deque keeps the keys' views valid as it grows
    std::unordered_map<std::string_view, Id> ids;
    std::size_t overflowed = 0;
    // The texts met lately, by their length and first and last letters: a log's bands, modes
    // and stations are a handful that repeat, found with one comparison and no hashing.
    std::array<Id, 64> recent{};
};
