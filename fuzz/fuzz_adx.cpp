// A log file read the way the program reads one, ADX above all: the check for ADIF and then
// LogRecords over the bytes, as far as it gets.
#include "FuzzCheck.h"
#include "adif/HoldsAdif.h"
#include "adif/LogRecords.h"
#include "text/Utf8.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const bool holdsAdif = HoldsAdif(bytes);
    LogRecords records(bytes, "fuzz.adx");
    AdifRecord record;
    std::size_t count = 0;
    double fraction = records.Fraction();
    // Anything but std::runtime_error leaves this function and stops the run.
    try {
        while (records.Next(record)) {
            ++count;
            for (std::size_t f = 0; f < kAdifFieldCount; ++f)
                if (!IsUtf8(record.Value(static_cast<AdifField>(f))))
                    Fail(std::string("a value of ") + std::string(kAdifFieldNames[f]) +
                         " is not UTF-8");
            if (records.Fraction() < fraction || records.Fraction() > 1)
                Fail("progress went from " + std::to_string(fraction) + " to " +
                     std::to_string(records.Fraction()));
            fraction = records.Fraction();
        }
        if (records.Fraction() != 1)
            Fail("the end of the log is not the end of the bytes");
    } catch (const std::runtime_error& error) {
        const std::string message = error.what();
        if (!records.IsAdx())
            Fail("an ADI log threw: " + message);
        if (message.rfind("fuzz.adx: line ", 0) != 0 || !IsUtf8(message))
            Fail("a message without the file and the line: " + message);
        if (holdsAdif && message.find("root element is not ADX") != std::string::npos)
            Fail("a log for HoldsAdif, yet its root is not ADX");
    }
    if (records.IsAdx() && count > 0 && !holdsAdif)
        Fail("records in a file that holds no ADIF");
    return 0;
}
