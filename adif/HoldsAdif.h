#pragma once

#include <string_view>

// Whether a file's bytes hold ADIF at all: an <EOH>, an <EOR> or a field tag <NAME:LENGTH>
// (NAME of letters, digits and '_') whose value lies inside the text. False for an empty file,
// binary data and text without tags; true for a log with a header and no records. Read in the
// log's own encoding, UTF-16 included, in one pass that stops at the first tag.
// A file that looks like XML (LooksLikeAdx) is ADIF when its root element is ADX, read up to the
// root's start tag: the tags of an XML file with another root are not a log's.
bool HoldsAdif(std::string_view bytes);
