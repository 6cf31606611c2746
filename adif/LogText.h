#pragma once

#include <string>

// The whole content of a log file. Throws std::runtime_error with one line naming the file
// and the reason ("Cannot read <path>: No such file or directory"). A file that shrinks or
// grows while it is read gives what was there when the end was reached. Regular files and
// pipes are read; directories and devices are refused.
std::string ReadLogFile(const std::string& path);

// ReadLogFile for a file that must hold ADIF (HoldsAdif): one that does not, such as an empty
// file, binary data or text without tags, throws std::runtime_error("<path> holds no ADIF
// records") before anything is drawn.
std::string ReadAdifLogFile(const std::string& path);

// A log's bytes as UTF-8 text:
// - a UTF-8 byte-order mark is dropped; what follows is taken as UTF-8, and sequences that are
//   not UTF-8 become U+FFFD;
// - a UTF-16 LE or BE byte-order mark is honoured, and so is UTF-16 without one when, in the
//   first 4 KiB, more than a third of the bytes at one parity (even or odd) are NUL and no more
//   than a third at the other (ASCII tags make that unmistakable); unpaired surrogates and an
//   odd last byte become U+FFFD;
// - otherwise valid UTF-8 is kept as it is, and anything else is read as Windows-1252, whose
//   five unassigned bytes become the C1 controls of the same number.
std::string DecodeLogText(std::string bytes);
