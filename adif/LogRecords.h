#pragma once

#include "adif/AdifRecord.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

class AdxReader;

// Whether a log's bytes are ADX (XML) rather than ADI: after a byte-order mark and blanks they
// begin with "<?xml" or "<ADX", in any case, in UTF-8 or UTF-16.
bool LooksLikeAdx(std::string_view bytes);

// The records of a log file, ADI or ADX as its content says (LooksLikeAdx): the one way the
// program reads a log's records.
class LogRecords {
public:
    // `bytes` as ReadLogFile gives them (must outlive the object); `fileName` names the file in
    // messages.
    LogRecords(std::string_view bytes, std::string fileName);
    ~LogRecords();
    LogRecords(const LogRecords&) = delete;
    LogRecords& operator=(const LogRecords&) = delete;

    // The next header or record; false at the end, with the record cleared. Its values stay
    // valid until the next call. A malformed ADX throws std::runtime_error naming the file, the
    // line and the problem, after every complete record before the fault (AdxReader).
    bool Next(AdifRecord& record);
    double Fraction() const;           // 0..1 of the bytes read so far
    std::size_t DamagedFields() const; // ADI: AdifScanner's; ADX: 0
    bool IsAdx() const { return adx != nullptr; }

private:
    struct Adi;

    std::size_t size;
    std::unique_ptr<Adi> adi;
    std::unique_ptr<AdxReader> adx;
};
