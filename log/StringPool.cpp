#include "log/StringPool.h"

#include <limits>

StringPool::StringPool() {
    Clear();
}

StringPool::Id StringPool::Intern(std::string_view value) {
    if (value.empty())
        return kEmpty;
    if (texts[last] == value)
        return last;
    const auto found = ids.find(value);
    if (found != ids.end())
        return last = found->second;
    if (texts.size() > std::numeric_limits<Id>::max()) {
        ++overflowed;
        return kEmpty;
    }
    const Id id = static_cast<Id>(texts.size());
    texts.emplace_back(value);
    ids.emplace(texts.back(), id);
    return last = id;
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
    last = kEmpty;
    texts.emplace_back();
}
