#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

// Call signs and prefixes by their characters: one walk along a call finds both the exact
// entry equal to it and the longest prefix entry it begins with. The entries' values are the
// caller's (indexes into its own table); -1 stands for none.
//
// Keys hold digits, letters (either case: 'a' is 'A') and '/'. Each node keeps a bit per
// character it has a child for, its children side by side in character order, so a step
// is a bit test and a population count, with no search and no branch per child.
class CallTrie {
public:
    static constexpr int kCharacters = 37; // 0-9, A-Z, '/'
    // A character's place among kCharacters, or -1 for one that no key can hold.
    static int CodeOf(char c);

    struct Match {
        std::int32_t Exact = -1;
        std::int32_t LongestPrefix = -1;
    };
    Match Find(std::string_view key) const;

    class Builder;

private:
    struct Node {
        std::uint64_t Children = 0; // bit n: a child for the character of code n
        std::uint32_t FirstChild = 0;
        std::int32_t Exact = -1;
        std::int32_t Prefix = -1;
    };
    std::vector<Node> nodes;
};

class CallTrie::Builder {
public:
    // The value of `key` as an exact call or as a prefix, -1 until the caller sets it. Every
    // character of `key` must have a code.
    std::int32_t& Value(std::string_view key, bool exact);
    CallTrie Build() const;

private:
    // Children as a list of siblings in character order: a key adds nodes without allocating
    // per node, and the lists are short but at the root.
    struct Node {
        std::int32_t FirstChild = -1;
        std::int32_t NextSibling = -1;
        std::uint8_t Code = 0;
        std::int32_t Exact = -1;
        std::int32_t Prefix = -1;
    };
    std::vector<Node> nodes = std::vector<Node>(1);
};
