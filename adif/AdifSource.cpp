/*
 * Prepares a log's bytes for scanning and records their encoding. UTF-16 is decoded into an owned
 * UTF-8 copy, and the text views that copy. Any other encoding is viewed in place, with its
 * byte-order mark left out.
 */
#include "adif/AdifSource.h"

#include "text/TextDecoding.h"

AdifSource::AdifSource(std::string_view bytes) {
    const TextForm form = DetectEncoding(bytes, Utf16Guess::WithoutBom);
    switch (form.Encoding) {
    case TextEncoding::Utf16LittleEndian:
    case TextEncoding::Utf16BigEndian:
        converted = DecodeText(std::string(bytes), Utf16Guess::WithoutBom);
        text = converted;
        return;
    case TextEncoding::Windows1252:
        encoding = AdifEncoding::Windows1252;
        break;
    case TextEncoding::Utf8:
        break;
    }
    text = bytes.substr(form.BomSize);
}
