/*
 * Stores one field's value in a record, after trimming its blanks. A value that is all ASCII and
 * needs no upper-casing stays a view of the log's bytes. Any other value is decoded from the log's
 * encoding into the field's own string, upper-cased there unless the field is NAME or COUNTRY, and
 * viewed from that string.
 */
#include "adif/AdifRecord.h"

#include "adif/AdifTag.h"
#include "text/AsciiCase.h"
#include "text/TextDecoding.h"

namespace {

constexpr unsigned kFreeTextFields = AdifFieldBit(AdifField::Name) |
                                     AdifFieldBit(AdifField::Country);

} // namespace

void AdifRecord::Set(AdifField field, std::string_view raw, AdifEncoding encoding) {
    raw = TrimBlanks(raw);
    const std::size_t index = static_cast<std::size_t>(field);
    const bool upper = !(kFreeTextFields & AdifFieldBit(field));
    unsigned char bits = 0;
    bool lower = false;
    for (const char c : raw) {
        bits |= static_cast<unsigned char>(c);
        lower |= c >= 'a' && c <= 'z';
    }
    const bool ascii = !(bits & 0x80); // reads the same in either encoding
    // For example, CALL "w1aw" has a lower-case letter in an upper-cased field, so it is copied
    // and becomes "W1AW". NAME "Smith" stays a view.
    if (ascii && !(upper && lower)) {
        values[index] = raw;
    } else {
        std::string& target = decoded[index];
        // The string is kept from record to record, so it is emptied before the Append calls add
        // to it.
        target.clear();
        if (ascii)
            target.assign(raw);
        else if (encoding == AdifEncoding::Windows1252)
            AppendWindows1252(target, raw);
        else
            AppendValidUtf8(target, raw);
        if (upper)
            for (char& c : target)
                c = AsciiUpper(c);
        values[index] = target;
    }
    present |= AdifFieldBit(field);
}

bool AdifRecord::IsContact() const {
    return !IsHeader && (Has(AdifField::Call) || !Value(AdifField::GridSquare).empty() ||
                         !Value(AdifField::Band).empty());
}
