#include "adif/AdifScanner.h"

#include "adif/AdifTag.h"
#include "text/AsciiCase.h"
#include "text/TextDecoding.h"

#include <array>
#include <cstdint>

using namespace adif_tag;

namespace {

enum class TagKind { Skip, Field, EndOfRecord, EndOfHeader };

struct Meaning {
    TagKind Kind = TagKind::Skip;
    int Field = -1;
};

// The names the scanner knows, found by their length and first and last letters: most tags of a
// record (reports, comments, times off) miss at the first probe without comparing names.
class KnownNames {
public:
    KnownNames() {
        slots.fill(kEmpty);
        for (std::size_t f = 0; f < kAdifFieldCount; ++f)
            Insert(kAdifFieldNames[f], static_cast<int>(f));
        Insert("EOR", kEndOfRecord);
        Insert("EOH", kEndOfHeader);
    }

    Meaning Classify(const Tag& tag) const {
        const std::string_view name = tag.Name;
        if (name.empty() || name.size() >= 32)
            return {};
        const std::uint32_t signature = Signature(name);
        for (std::size_t slot = Home(signature);; slot = (slot + 1) % kSlots) {
            const int entry = slots[slot];
            if (entry == kEmpty)
                return {};
            if (signatures[slot] != signature || !NameIs(name, names[slot]))
                continue;
            if (entry >= 0)
                return tag.Form == Shape::Length ? Meaning{TagKind::Field, entry} : Meaning{};
            // Without a length there is no value: only the end markers mean anything.
            if (tag.Form != Shape::Length && tag.Form != Shape::NoLength)
                return {};
            return {entry == kEndOfRecord ? TagKind::EndOfRecord : TagKind::EndOfHeader};
        }
    }

private:
    static constexpr std::size_t kSlots = 64;
    static constexpr int kEmpty = -3, kEndOfRecord = -2, kEndOfHeader = -1;

    static std::uint32_t Signature(std::string_view name) {
        return static_cast<std::uint32_t>(name.size()) |
               static_cast<std::uint32_t>(static_cast<unsigned char>(AsciiUpper(name.front())))
                   << 8 |
               static_cast<std::uint32_t>(static_cast<unsigned char>(AsciiUpper(name.back())))
                   << 16;
    }
    static std::size_t Home(std::uint32_t signature) { return (signature * 2654435761u) >> 26; }

    void Insert(std::string_view name, int entry) {
        const std::uint32_t signature = Signature(name);
        std::size_t slot = Home(signature);
        while (slots[slot] != kEmpty)
            slot = (slot + 1) % kSlots;
        slots[slot] = entry;
        signatures[slot] = signature;
        names[slot] = name;
    }

    std::array<int, kSlots> slots{};
    std::array<std::uint32_t, kSlots> signatures{};
    std::array<std::string_view, kSlots> names{};
};

const KnownNames kKnownNames;

} // namespace

AdifScanner::AdifScanner(std::string_view text, AdifEncoding encoding)
    : Text(text), Encoding(encoding) {}

bool AdifScanner::Next(AdifRecord& record) {
    record.Clear();
    const Lengths lengths =
        Encoding == AdifEncoding::Utf8 ? Lengths::BytesOrUtf8Characters : Lengths::Bytes;
    unsigned held = 0; // one bit per AdifField
    while (Pos < Text.size()) {
        const std::size_t at = FindTagStart(Text, Pos);
        if (at == Text.size()) {
            Pos = at;
            break;
        }
        const Tag tag = ReadTag(Text, at, lengths);
        const Meaning meaning = kKnownNames.Classify(tag);
        Damaged += tag.Form == Shape::PastTheEnd;
        if (meaning.Kind == TagKind::Field) {
            const AdifField field = static_cast<AdifField>(meaning.Field);
            const unsigned bit = AdifFieldBit(field);
            // Fields come again only where an <EOR> is missing: kept off the scan's fast path.
            if (__builtin_expect(!(held & bit), 1)) {
                held |= bit;
                record.Set(field, tag.Value, Encoding);
            } else if ((bit & kRecordShapingFields) && (held & AdifFieldBit(AdifField::Call))) {
                // A contact is complete with its CALL, so a field it already holds starts the
                // next one: this record's <EOR> is missing.
                Pos = at;
                return true;
            }
        }
        Pos = tag.Next;
        if (meaning.Kind == TagKind::EndOfRecord || meaning.Kind == TagKind::EndOfHeader) {
            record.IsHeader = meaning.Kind == TagKind::EndOfHeader;
            return true;
        }
    }
    if (held & kRecordShapingFields)
        return true;
    record.Clear();
    return false;
}
