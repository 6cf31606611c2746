#pragma once

#include <string>
#include <string_view>

// `text` fit for a one-line message: control characters (C0, DEL, C1), the Unicode line and
// paragraph separators and the bidirectional controls are shown escaped ("\n", "\t", "\x1b",
// "\u2028"), as is each byte that is not part of valid UTF-8 ("\xff"). Everything else, valid
// printable UTF-8 included, is kept as it is. A file name can then neither start a line of its
// own nor drive the terminal or reorder the message around it.
std::string PrintableText(std::string_view text);
