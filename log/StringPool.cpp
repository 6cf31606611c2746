/*
 * Interns repeated texts. A 64-slot cache, keyed by length and first and last bytes, answers most
 * repeats with one comparison. Otherwise a hash map is searched, whose keys view strings held in a
 * deque. Id 0 is always the empty text, so an unused slot compares with "" and misses for any
 * non-empty value.
 */
#include "log/StringPool.h"

#include <limits>

namespace {

// Pooled texts are a few letters long: a loop beats a call to memcmp.
bool SameText(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i])
            return false;
    return true;
}

std::size_t RecentSlot(std::string_view text) {
    const auto front = static_cast<unsigned char>(text.front());
    const auto back = static_cast<unsigned char>(text.back());
    // & 63 keeps the slot within 64. "20M": 21 + 50 * 31 + 77 = 1648, and 1648 & 63 = 48.
    return (text.size() * 7 + front * 31 + back) & 63;
}

} // namespace

StringPool::StringPool() {
    Clear();
}

StringPool::Id StringPool::Intern(std::string_view value) {
    // Returns before RecentSlot reads front() and back(), which an empty text does not have.
    if (value.empty())
        return kEmpty;
    Id& seen = recent[RecentSlot(value)];
    // Different texts can share a slot, so the comparison confirms the match.
    if (SameText(texts[seen], value))
        return seen;
    const auto found = ids.find(value);
    if (found != ids.end())
        return seen = found->second;
    // The new id is texts.size(), which must fit in Id.
    if (texts.size() > std::numeric_limits<Id>::max()) {
        ++overflowed;
        return kEmpty;
    }
    const Id id = static_cast<Id>(texts.size());
    texts.emplace_back(value);
    // The key views the deque's copy, not the caller's text.
    ids.emplace(texts.back(), id);
    return seen = id;
}

std::size_t StringPool::MemoryBytes() const {
    std::size_t bytes = 0;
    for (const std::string& text : texts)
        bytes += sizeof(text) + (text.size() > 15 ? text.capacity() : 0);
    // The hash map's nodes and buckets, roughly.
    return bytes + ids.size() * (sizeof(std::string_view) + sizeof(Id) + 2 * sizeof(void*)) +
           ids.bucket_count() * sizeof(void*);
}

void StringPool::Clear() {
    texts.clear();
    ids.clear();
    overflowed = 0;
    recent.fill(kEmpty);
    // Restores the empty text at id 0, so kEmpty and the cleared cache stay valid.
    texts.emplace_back();
}
