#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The fields the program keeps of a header or record. The first five shape the records of a
// log whose <EOR> is missing (see AdifScanner); the rest are only kept.
enum class AdifField : std::uint8_t {
    MyGridSquare, StationCallsign, Call, GridSquare, Band,
    Freq, Mode, Submode, QsoDate, TimeOn, GridSquareExt, VuccGrids, Lat, Lon,
    Dxcc, Country, Cont, Cqz, Ituz, Name, QslRcvd, LotwQslRcvd,
};

inline constexpr std::string_view kAdifFieldNames[] = {
    "MY_GRIDSQUARE", "STATION_CALLSIGN", "CALL", "GRIDSQUARE", "BAND",
    "FREQ", "MODE", "SUBMODE", "QSO_DATE", "TIME_ON", "GRIDSQUARE_EXT", "VUCC_GRIDS", "LAT", "LON",
    "DXCC", "COUNTRY", "CONT", "CQZ", "ITUZ", "NAME", "QSL_RCVD", "LOTW_QSL_RCVD",
};
inline constexpr std::size_t kAdifFieldCount = std::size(kAdifFieldNames);
inline constexpr unsigned kRecordShapingFields = 0x1Fu; // bits of the first five fields

inline constexpr unsigned AdifFieldBit(AdifField field) {
    return 1u << static_cast<unsigned>(field);
}

// How the values of a log's bytes are written. UTF-16 logs are converted to UTF-8 before they
// are scanned (AdifSource does it).
enum class AdifEncoding { Utf8, Windows1252 };

// One header or record: each kept field as UTF-8, stripped of surrounding blanks, upper-cased
// (ASCII) except the free texts NAME and COUNTRY. Has() tells a field present with an empty
// value from an absent one. A value that needs no change is a view of the bytes it was set from
// (most of a log's are), so those must stay unchanged while the record is read; the others are
// copied into the record's own strings, whose memory a reused record keeps.
class AdifRecord {
public:
    AdifRecord() = default;
    // A copy's views would still point into the original's strings.
    AdifRecord(const AdifRecord&) = delete;
    AdifRecord& operator=(const AdifRecord&) = delete;

    bool IsHeader = false; // the fields before <EOH>

    bool Has(AdifField field) const { return (present & AdifFieldBit(field)) != 0; }
    // Empty when absent.
    std::string_view Value(AdifField field) const {
        return Has(field) ? values[static_cast<std::size_t>(field)] : std::string_view();
    }
    // Takes a value as it stands in the log's bytes, decoding it from `encoding`.
    void Set(AdifField field, std::string_view raw, AdifEncoding encoding = AdifEncoding::Utf8);
    unsigned PresentFields() const { return present; }

    void Clear() {
        IsHeader = false;
        present = 0;
    }
    // A contact: a record (not the header) holding CALL, GRIDSQUARE or BAND.
    bool IsContact() const;

private:
    unsigned present = 0; // one bit per AdifField
    std::array<std::string_view, kAdifFieldCount> values;
    std::array<std::string, kAdifFieldCount> decoded;
};
