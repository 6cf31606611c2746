#pragma once

#include <string_view>

// Whether a file's bytes hold ADIF at all: an <EOH>, an <EOR> or a field tag <NAME:LENGTH>
// (NAME of letters, digits and '_') whose value lies inside the text. False for an empty file,
// binary data and text without tags; true for a log with a header and no records. Read in the
// log's own encoding, UTF-16 included, in one pass that stops at the first tag.
bool HoldsAdif(std::string_view bytes);
