#include "adif/AdifScanner.h"

#include "adif/AdifTag.h"
#include "text/AsciiCase.h"
#include "text/TextDecoding.h"

#include <cstdint>

using namespace adif_tag;

namespace {

enum class TagKind { Skip, Field, EndOfRecord, EndOfHeader };

constexpr std::string_view FieldNames[] = {"MY_GRIDSQUARE", "STATION_CALLSIGN", "CALL",
                                           "GRIDSQUARE", "BAND"};
constexpr int FieldCount = sizeof(FieldNames) / sizeof(FieldNames[0]);
constexpr int CallField = 2;

std::string AdifRecord::*const FieldValues[FieldCount] = {
    &AdifRecord::MyGridSquare, &AdifRecord::StationCallsign, &AdifRecord::Call,
    &AdifRecord::GridSquare, &AdifRecord::Band};

// An empty grid square or band means the same as none, so only these three say "present".
bool AdifRecord::*const FieldPresent[FieldCount] = {&AdifRecord::HasMyGridSquare,
                                                    &AdifRecord::HasStationCallsign,
                                                    &AdifRecord::HasCall, nullptr, nullptr};

// One bit per length of the names above and of EOR and EOH: the dates, times, reports and
// comments of a record have names of other lengths and are passed over at once.
constexpr std::uint32_t KnownNameLengths() {
    std::uint32_t lengths = 1u << 3;
    for (const std::string_view name : FieldNames)
        lengths |= 1u << name.size();
    return lengths;
}

struct Meaning {
    TagKind Kind = TagKind::Skip;
    int Field = -1;
};

Meaning Classify(const Tag& tag) {
    constexpr std::uint32_t known = KnownNameLengths();
    const std::string_view name = tag.Name;
    if (name.size() >= 32 || !((known >> name.size()) & 1))
        return {};
    if (tag.Form == Shape::Length)
        for (int f = 0; f < FieldCount; ++f)
            if (NameIs(name, FieldNames[f]))
                return {TagKind::Field, f};
    // Without a length there is no value: only the end markers mean anything.
    if (tag.Form != Shape::Length && tag.Form != Shape::NoLength)
        return {};
    if (NameIs(name, "EOR"))
        return {TagKind::EndOfRecord};
    if (NameIs(name, "EOH"))
        return {TagKind::EndOfHeader};
    return {};
}

void Store(AdifRecord& record, int field, std::string_view value, AdifEncoding encoding) {
    while (!value.empty() && IsBlank(value.front()))
        value.remove_prefix(1);
    while (!value.empty() && IsBlank(value.back()))
        value.remove_suffix(1);
    std::string& target = record.*FieldValues[field];
    target.assign(value.data(), value.size());
    unsigned char bits = 0;
    for (char& c : target) {
        bits |= static_cast<unsigned char>(c);
        c = AsciiUpper(c);
    }
    // Mostly ASCII, which reads the same in either encoding.
    if (bits & 0x80) {
        target.clear();
        if (encoding == AdifEncoding::Windows1252)
            AppendWindows1252(target, value);
        else
            AppendValidUtf8(target, value);
        for (char& c : target)
            c = AsciiUpper(c);
    }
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

bool AdifRecord::IsContact() const {
    return !IsHeader && (HasCall || !GridSquare.empty() || !Band.empty());
}

AdifScanner::AdifScanner(std::string_view text, AdifEncoding encoding)
    : Text(text), Encoding(encoding) {}

bool AdifScanner::Next(AdifRecord& record) {
    record.Clear();
    const Lengths lengths =
        Encoding == AdifEncoding::Utf8 ? Lengths::BytesOrUtf8Characters : Lengths::Bytes;
    unsigned held = 0; // one bit per field of FieldNames
    while (Pos < Text.size()) {
        const std::size_t at = FindTagStart(Text, Pos);
        if (at == Text.size()) {
            Pos = at;
            break;
        }
        const Tag tag = ReadTag(Text, at, lengths);
        const Meaning meaning = Classify(tag);
        Damaged += tag.Form == Shape::PastTheEnd;
        if (meaning.Kind == TagKind::Field) {
            const unsigned bit = 1u << meaning.Field;
            // Fields come again only where an <EOR> is missing: kept off the scan's fast path.
            if (__builtin_expect(!(held & bit), 1)) {
                held |= bit;
                Store(record, meaning.Field, tag.Value, Encoding);
            } else if (held & (1u << CallField)) {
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
    return held != 0;
}
