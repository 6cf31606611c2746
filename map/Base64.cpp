/*
 * Encodes bytes as standard base64 straight onto the end of a string. The output is sized once and
 * filled in place, three input bytes to four characters, with a padded group for one or two
 * leftover bytes.
 */
#include "map/Base64.h"

namespace {
const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
}

void AppendBase64(std::string& text, const unsigned char* data, std::size_t size) {
    const std::size_t start = text.size();
    // Rounds up to whole groups: 5 bytes take 8 characters, and 0 bytes take none.
    text.resize(start + (size + 2) / 3 * 4);
    char* out = text.data() + start;
    std::size_t i = 0;
    for (; i + 3 <= size; i += 3) {
        const unsigned v = unsigned(data[i]) << 16 | unsigned(data[i + 1]) << 8 | data[i + 2];
        out[0] = kAlphabet[v >> 18];
        out[1] = kAlphabet[(v >> 12) & 63];
        out[2] = kAlphabet[(v >> 6) & 63];
        out[3] = kAlphabet[v & 63];
        out += 4;
    }
    if (i < size) {
        const bool two = i + 1 < size;
        const unsigned v = unsigned(data[i]) << 16 | (two ? unsigned(data[i + 1]) << 8 : 0u);
        out[0] = kAlphabet[v >> 18];
        out[1] = kAlphabet[(v >> 12) & 63];
        out[2] = two ? kAlphabet[(v >> 6) & 63] : '=';
        out[3] = '=';
    }
}
