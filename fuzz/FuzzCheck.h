#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

// A broken property stops the run like a crash does, so that libFuzzer keeps the input.
[[noreturn]] inline void Fail(const std::string& what) {
    std::fprintf(stderr, "property failed: %s\n", what.c_str());
    std::abort();
}
