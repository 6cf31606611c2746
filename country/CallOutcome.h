#pragma once

#include <cstdint>

// What resolving a call sign to its country gave.
enum class CallOutcome : std::uint8_t {
    Found,
    NoCall,             // empty or blank
    MaritimeMobile,     // /MM: at sea, no country
    AeronauticalMobile, // /AM: in the air, no country
    UnknownPrefix,      // no prefix of the table begins the call
};
