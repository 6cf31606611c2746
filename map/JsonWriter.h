/*
 * Builds JSON by appending pieces to a public string, which callers also write into directly. The
 * writer tracks no nesting, so callers supply the brackets and key quoting themselves, and the
 * separators through Comma with a flag of their own.
 */
#pragma once

#include <charconv>
#include <cmath>
#include <string>

// The shortest text that reads back as exactly `v` (finite values).
inline void AppendShortest(std::string& text, double v) {
    char buf[32];
    const auto result = std::to_chars(buf, buf + sizeof buf, v);
    text.append(buf, result.ptr);
}

// A JSON text built by appending; numbers in their shortest exact form.
class JsonWriter {
public:
    std::string text;

    void Raw(const char* s) { text += s; }
    void Raw(char c) { text += c; }
    void Number(double v) {
        // Infinities and NaN have no JSON form, so they are written as null.
        if (!std::isfinite(v)) {
            text += "null";
            return;
        }
        AppendShortest(text, v);
    }
    void Number(long long v) {
        char buf[24];
        const auto result = std::to_chars(buf, buf + sizeof buf, v);
        text.append(buf, result.ptr);
    }
    void String(const std::string& s) {
        text += '"';
        for (unsigned char c : s) {
            switch (c) {
            case '"':
                text += "\\\"";
                break;
            case '\\':
                text += "\\\\";
                break;
            case '\n':
                text += "\\n";
                break;
            case '\r':
                text += "\\r";
                break;
            case '\t':
                text += "\\t";
                break;
            default:
                if (c < 0x20) {
                    static const char hex[] = "0123456789abcdef";
                    text += "\\u00";
                    text += hex[c >> 4];
                    text += hex[c & 15];
                } else {
                    text += static_cast<char>(c);
                }
            }
        }
        text += '"';
    }
    void Key(const char* name) {
        text += '"';
        text += name;
        text += "\":";
    }
    // Writes a comma before every item of a list but the first; the caller keeps one flag per
    // list, starting true.
    void Comma(bool& first) {
        if (!first)
            text += ',';
        first = false;
    }
};
