#pragma once

#include <string>
#include <string_view>

// A text file's bytes as UTF-8. A UTF-8 byte-order mark is dropped and invalid sequences after
// it become U+FFFD; a UTF-16 LE or BE mark is honoured (unpaired surrogates and an odd last byte
// become U+FFFD). Without a mark, valid UTF-8 is kept and anything else is read as
// Windows-1252, whose five unassigned bytes become the C1 controls of the same number.
std::string DecodeText(std::string_view bytes);
