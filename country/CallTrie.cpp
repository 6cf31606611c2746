/*
 * Maps call-sign strings to integer values through a trie whose nodes each hold two values, Prefix
 * and Exact. Builder::Value grows the trie as sorted sibling lists. Build packs it breadth first
 * into an array where a node's children sit side by side and are found from a 64-bit mask. Find
 * walks a key, keeping the deepest Prefix value it meets and the Exact value of the node where the
 * key ends.
 */
#include "country/CallTrie.h"

#include <array>
#include <cassert>

namespace {

static_assert(CallTrie::kCharacters <= 64, "a node's children are bits of one 64-bit word");

// Digits code 0-9, and letters code 10-35 with lower case matching upper. '/' takes the last code,
// and every other byte gets -1.
constexpr std::array<std::int8_t, 256> MakeCodes() {
    std::array<std::int8_t, 256> codes{};
    for (auto& code : codes)
        code = -1;
    for (int c = '0'; c <= '9'; ++c)
        codes[c] = static_cast<std::int8_t>(c - '0');
    for (int c = 'A'; c <= 'Z'; ++c) {
        codes[c] = static_cast<std::int8_t>(10 + c - 'A');
        codes[c - 'A' + 'a'] = codes[c];
    }
    codes['/'] = CallTrie::kCharacters - 1;
    return codes;
}

constexpr std::array<std::int8_t, 256> Codes = MakeCodes();

} // namespace

int CallTrie::CodeOf(char c) {
    return Codes[static_cast<unsigned char>(c)];
}

CallTrie::Match CallTrie::Find(std::string_view key) const {
    Match match;
    if (nodes.empty())
        return match;
    const Node* node = nodes.data();
    for (const char c : key) {
        const int code = CodeOf(c);
        if (code < 0)
            return match;
        const std::uint64_t bit = std::uint64_t{1} << code;
        if (!(node->Children & bit))
            return match;
        // Children are stored in code order, so a child's place is FirstChild plus the count of
        // set bits below its own. With children coded 1, 10 and 22, code 22 is at FirstChild + 2.
        node = &nodes[node->FirstChild + __builtin_popcountll(node->Children & (bit - 1))];
        if (node->Prefix >= 0)
            match.LongestPrefix = node->Prefix;
    }
    // Reached only when every character matched; an early return keeps any Prefix value found so
    // far.
    match.Exact = node->Exact;
    return match;
}

// Keeps each sibling list sorted by code, which Build and Find's bit counting rely on. The
// returned reference points into nodes, so a later Value call may invalidate it.
std::int32_t& CallTrie::Builder::Value(std::string_view key, bool exact) {
    std::int32_t node = 0;
    for (const char c : key) {
        const int code = CodeOf(c);
        assert(code >= 0);
        std::int32_t before = -1;
        std::int32_t child = nodes[node].FirstChild;
        while (child >= 0 && nodes[child].Code < code) {
            before = child;
            child = nodes[child].NextSibling;
        }
        if (child < 0 || nodes[child].Code != code) {
            Node added;
            added.Code = static_cast<std::uint8_t>(code);
            added.NextSibling = child;
            child = static_cast<std::int32_t>(nodes.size());
            nodes.push_back(added);
            (before < 0 ? nodes[node].FirstChild : nodes[before].NextSibling) = child;
        }
        node = child;
    }
    return exact ? nodes[node].Exact : nodes[node].Prefix;
}

CallTrie CallTrie::Builder::Build() const {
    CallTrie trie;
    trie.nodes.resize(nodes.size());
    // Breadth first: each node's children take the next free places, side by side.
    std::vector<std::int32_t> order{0};
    order.reserve(nodes.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        const Node& from = nodes[order[i]];
        CallTrie::Node& to = trie.nodes[i];
        to.Exact = from.Exact;
        to.Prefix = from.Prefix;
        to.FirstChild = static_cast<std::uint32_t>(order.size());
        for (std::int32_t child = from.FirstChild; child >= 0; child = nodes[child].NextSibling) {
            to.Children |= std::uint64_t{1} << nodes[child].Code;
            order.push_back(child);
        }
    }
    return trie;
}
