/*
 * Picks a reader for a log's bytes once, at construction, and forwards every later call to it.
 * LooksLikeAdx sniffs the start of the bytes; the constructor then builds either an AdxReader on
 * the raw bytes or an Adi, a scanner over an AdifSource's text. Exactly one of adi and adx is set,
 * and Next, Fraction and DamagedFields choose by whether adx is set.
 */
#include "adif/LogRecords.h"

#include "adif/AdifScanner.h"
#include "adif/AdifSource.h"
#include "adif/AdifTag.h"
#include "adif/AdxReader.h"
#include "text/TextDecoding.h"

#include <utility>

namespace {

// UTF-16 is told from the first 4 KiB (IsUtf16), so decoding as much decodes it the same way.
constexpr std::size_t kUtf16Sample = 4096;

bool StartsWithName(std::string_view text, std::string_view upper) {
    return text.size() >= upper.size() && adif_tag::NameIs(text.substr(0, upper.size()), upper);
}

} // namespace

bool LooksLikeAdx(std::string_view bytes) {
    std::string decoded;
    std::string_view text = bytes;
    // Only the first 4 KiB are decoded, enough to see where the text begins.
    if (IsUtf16(bytes, Utf16Guess::WithoutBom)) {
        decoded = DecodeText(std::string(bytes.substr(0, kUtf16Sample)), Utf16Guess::WithoutBom);
        text = decoded;
    } else if (text.substr(0, 3) == "\xEF\xBB\xBF") {
        text.remove_prefix(3);
    }
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    if (StartsWithName(text, "<?XML"))
        return true;
    if (!StartsWithName(text, "<ADX"))
        return false;
    // "<ADX_..." would be an ADI field.
    const std::string_view after = text.substr(4);
    return after.empty() || after.front() == '>' || after.front() == '/' ||
           IsBlank(after.front());
}

// The scanner is built from source.Text(), so source must stay declared before scanner.
struct LogRecords::Adi {
    explicit Adi(std::string_view bytes)
        : source(bytes), scanner(source.Text(), source.Encoding()) {}
    AdifSource source;
    AdifScanner scanner;
};

LogRecords::LogRecords(std::string_view bytes, std::string fileName) {
    if (LooksLikeAdx(bytes)) {
        size = bytes.size();
        adx = std::make_unique<AdxReader>(bytes, std::move(fileName));
    } else {
        adi = std::make_unique<Adi>(bytes);
        // Fraction divides the scanner's offset by this, the length of the text the scanner was
        // given.
        size = adi->source.Text().size();
    }
}

LogRecords::~LogRecords() = default;

bool LogRecords::Next(AdifRecord& record) {
    return adx ? adx->Next(record) : adi->scanner.Next(record);
}

double LogRecords::Fraction() const {
    const std::size_t offset = adx ? adx->Offset() : adi->scanner.Offset();
    // An empty log counts as fully read rather than dividing by zero.
    return size == 0 ? 1.0 : static_cast<double>(offset) / static_cast<double>(size);
}

std::size_t LogRecords::DamagedFields() const {
    return adx ? 0 : adi->scanner.DamagedFields();
}
