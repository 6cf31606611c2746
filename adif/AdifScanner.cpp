#include "adif/AdifScanner.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>

// The eight-byte name search takes the first byte of a word as its lowest.
#if !defined(__BYTE_ORDER__) || __BYTE_ORDER__ != __ORDER_LITTLE_ENDIAN__
#error "AdifScanner.cpp assumes a little-endian machine built with GCC or Clang"
#endif

namespace {

char Upper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool EndsName(char c) {
    return c == ':' || c == '>' || c == '<';
}

// 0x80 in each byte of `word` that equals `c`, 0 in the others (exact, no false hits).
std::uint64_t BytesEqual(std::uint64_t word, unsigned char c) {
    constexpr std::uint64_t low7 = 0x7F7F7F7F7F7F7F7Fu;
    const std::uint64_t x = word ^ (0x0101010101010101u * c);
    return ~(((x & low7) + low7) | x | low7);
}

// The first ':', '>' or '<' at or after i, or the end of the text. Names are read eight bytes
// at a step: this and the search for '<' are where the scan spends its time.
std::size_t FindNameEnd(std::string_view text, std::size_t i) {
    for (; i + 8 <= text.size(); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, text.data() + i, 8);
        const std::uint64_t hits =
            BytesEqual(word, ':') | BytesEqual(word, '>') | BytesEqual(word, '<');
        if (hits)
            return i + static_cast<std::size_t>(__builtin_ctzll(hits) >> 3);
    }
    while (i < text.size() && !EndsName(text[i]))
        ++i;
    return i;
}

// The next '<' at or after `from`, or the end of the text. Between tags there is mostly a
// blank or two, too few to be worth a call to memchr.
std::size_t FindTagStart(std::string_view text, std::size_t from) {
    for (const std::size_t near = std::min(text.size(), from + 4); from < near; ++from)
        if (text[from] == '<')
            return from;
    const void* lt = std::memchr(text.data() + from, '<', text.size() - from);
    return lt ? static_cast<std::size_t>(static_cast<const char*>(lt) - text.data()) : text.size();
}

// `upper` is written in upper case; `name` may come in any case.
bool NameIs(std::string_view name, std::string_view upper) {
    if (name.size() != upper.size())
        return false;
    for (std::size_t i = 0; i < name.size(); ++i)
        if (Upper(name[i]) != upper[i])
            return false;
    return true;
}

enum class TagKind { Skip, Field, EndOfRecord, EndOfHeader };

constexpr std::string_view FieldNames[] = {"MY_GRIDSQUARE", "STATION_CALLSIGN", "CALL",
                                           "GRIDSQUARE", "BAND"};
constexpr int FieldCount = sizeof(FieldNames) / sizeof(FieldNames[0]);

std::string AdifRecord::*const FieldValues[FieldCount] = {
    &AdifRecord::MyGridSquare, &AdifRecord::StationCallsign, &AdifRecord::Call,
    &AdifRecord::GridSquare, &AdifRecord::Band};

// An empty grid square or band means the same as none, so only these three say "present".
bool AdifRecord::*const FieldPresent[FieldCount] = {&AdifRecord::HasMyGridSquare,
                                                    &AdifRecord::HasStationCallsign,
                                                    &AdifRecord::HasCall, nullptr, nullptr};

struct Tag {
    TagKind Kind = TagKind::Skip;
    int Field = -1;
    std::string_view Value;
    std::size_t Next = 0; // where the search for the next '<' goes on
};

// One bit per length of the names above and of EOR and EOH: the dates, times, reports and
// comments of a record have names of other lengths and are passed over at once.
constexpr std::uint32_t KnownNameLengths() {
    std::uint32_t lengths = 1u << 3;
    for (const std::string_view name : FieldNames)
        lengths |= 1u << name.size();
    return lengths;
}

void Classify(std::string_view name, Tag& tag) {
    constexpr std::uint32_t known = KnownNameLengths();
    if (name.size() >= 32 || !((known >> name.size()) & 1))
        return;
    for (int f = 0; f < FieldCount; ++f)
        if (NameIs(name, FieldNames[f])) {
            tag.Kind = TagKind::Field;
            tag.Field = f;
            return;
        }
    if (NameIs(name, "EOR"))
        tag.Kind = TagKind::EndOfRecord;
    else if (NameIs(name, "EOH"))
        tag.Kind = TagKind::EndOfHeader;
}

// Reads the tag whose '<' is at `at`. A malformed tag comes back as Skip, with Next at the
// character that broke it, never past a '<': every byte is looked at a bounded number of
// times, so the scan stays linear whatever the text holds.
Tag ReadTag(std::string_view text, std::size_t at) {
    const std::size_t size = text.size();
    std::size_t i = FindNameEnd(text, at + 1);
    Tag tag;
    tag.Next = i;
    if (i == size || text[i] == '<')
        return tag;
    Tag named;
    Classify(text.substr(at + 1, i - at - 1), named);
    if (text[i] == '>') {
        // Without a length there is no value: only the end markers mean anything.
        tag.Next = i + 1;
        if (named.Kind != TagKind::Field)
            tag.Kind = named.Kind;
        return tag;
    }

    const std::size_t digits = ++i;
    std::size_t length = 0;
    // Past this the length is longer than any text can be, and it stops growing.
    constexpr std::size_t huge = std::numeric_limits<std::size_t>::max() / 10;
    for (; i < size && text[i] >= '0' && text[i] <= '9'; ++i)
        if (length < huge)
            length = length * 10 + static_cast<std::size_t>(text[i] - '0');
    tag.Next = i;
    if (i == digits || i == size)
        return tag;
    if (text[i] == ':')
        while (++i < size && text[i] != '>' && text[i] != '<') {
        }
    tag.Next = i;
    if (i == size || text[i] != '>')
        return tag;

    const std::size_t valueBegin = i + 1;
    const std::size_t valueLength = std::min(length, size - valueBegin);
    named.Value = text.substr(valueBegin, valueLength);
    named.Next = valueBegin + valueLength;
    return named;
}

void Store(AdifRecord& record, int field, std::string_view value) {
    while (!value.empty() && IsBlank(value.front()))
        value.remove_prefix(1);
    while (!value.empty() && IsBlank(value.back()))
        value.remove_suffix(1);
    std::string& target = record.*FieldValues[field];
    target.assign(value.data(), value.size());
    for (char& c : target)
        c = Upper(c);
    if (FieldPresent[field])
        record.*FieldPresent[field] = true;
}

} // namespace

void AdifRecord::Clear() {
    IsHeader = HasMyGridSquare = HasStationCallsign = HasCall = false;
    MyGridSquare.clear();
    StationCallsign.clear();
    Call.clear();
    GridSquare.clear();
    Band.clear();
}

AdifScanner::AdifScanner(std::string_view text) : Text(text) {}

bool AdifScanner::Next(AdifRecord& record) {
    record.Clear();
    unsigned held = 0; // one bit per field of FieldNames
    while (Pos < Text.size()) {
        const std::size_t at = FindTagStart(Text, Pos);
        if (at == Text.size()) {
            Pos = at;
            break;
        }
        const Tag tag = ReadTag(Text, at);
        if (tag.Kind == TagKind::Field) {
            const unsigned bit = 1u << tag.Field;
            if (held & bit) {
                // A record without <EOR>: this field belongs to the next one.
                Pos = at;
                return true;
            }
            held |= bit;
            Store(record, tag.Field, tag.Value);
        }
        Pos = tag.Next;
        if (tag.Kind == TagKind::EndOfRecord || tag.Kind == TagKind::EndOfHeader) {
            record.IsHeader = tag.Kind == TagKind::EndOfHeader;
            return true;
        }
    }
    return held != 0;
}
