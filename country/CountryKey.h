#pragma once

#include "country/CallOutcome.h"

#include <string_view>

// The part of a call sign that its country is looked up by, once the call's modifiers ("/P",
// "/QRP") are set aside: the call itself, the call moved to another call area ("UA1ABC/9" is
// looked up as "UA9ABC"), or the prefix of a call operated abroad ("KH6/W1AW" and "W1AW/KH6":
// "KH6").
struct CountryKey {
    std::string_view Text; // empty when there is nothing to look up: Outcome says why
    CallOutcome Outcome = CallOutcome::Found;
};

// `call` is upper case and trimmed; `scratch` has room for call.size() characters and holds
// the key when a call-area digit rewrites the call.
//
// A modifier is only a modifier after the first part: "M/W1AW" is a visitor to England and
// "MM/W1AW" one to Scotland, while "W1AW/M" is mobile and "W1AW/MM" at sea.
CountryKey CountryKeyOf(std::string_view call, char* scratch);
