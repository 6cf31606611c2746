#include "adif/HoldsAdif.h"

#include "adif/AdifSource.h"
#include "adif/AdifTag.h"
#include "adif/AdxReader.h"
#include "adif/LogRecords.h"
#include "text/TextDecoding.h"

using namespace adif_tag;

namespace {

bool IsNameChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

bool IsName(std::string_view name) {
    if (name.empty())
        return false;
    for (const char c : name)
        if (!IsNameChar(c))
            return false;
    return true;
}

bool HoldsTag(std::string_view text) {
    for (std::size_t at = FindTagStart(text, 0); at < text.size();) {
        const Tag tag = ReadTag(text, at, Lengths::Bytes);
        if ((tag.Form == Shape::Length || tag.Form == Shape::NoLength) &&
            (NameIs(tag.Name, "EOR") || NameIs(tag.Name, "EOH")))
            return true;
        if (tag.Form == Shape::Length && IsName(tag.Name))
            return true;
        at = FindTagStart(text, tag.Next);
    }
    return false;
}

} // namespace

bool HoldsAdif(std::string_view bytes) {
    if (LooksLikeAdx(bytes))
        return AdxReader::HasAdxRoot(bytes);
    // Tags are ASCII, the same bytes in UTF-8 and Windows-1252, so only UTF-16 is converted;
    // telling the other two apart would cost a pass over the whole file.
    if (!IsUtf16(bytes, Utf16Guess::WithoutBom))
        return HoldsTag(bytes);
    const AdifSource source(bytes);
    return HoldsTag(source.Text());
}
