#pragma once

// Case mapping as the program does it everywhere: ASCII letters only, so that the bytes of a
// UTF-8 character, and whatever a log holds beyond ASCII, are never changed.
inline char AsciiUpper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}
