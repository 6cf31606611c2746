#pragma once

#include "adif/AdifScanner.h"

#include <string>
#include <string_view>

// A log's bytes made ready for the scanner, in the encoding DecodeLogText reads them in: a
// byte-order mark is left out, UTF-8 and Windows-1252 are scanned as they are, and only UTF-16
// is converted to UTF-8 (the one case that copies). The bytes must outlive the object.
class AdifSource {
public:
    explicit AdifSource(std::string_view bytes);
    AdifSource(const AdifSource&) = delete;
    AdifSource& operator=(const AdifSource&) = delete;

    std::string_view Text() const { return text; }
    AdifEncoding Encoding() const { return encoding; }

private:
    std::string converted;
    std::string_view text;
    AdifEncoding encoding = AdifEncoding::Utf8;
};
