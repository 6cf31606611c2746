#pragma once

#include "services/KeyGrid.h"

#include <string>

struct KeyLoadResult {
    enum class Source { User, Default, None } Source;
    // Which file gave the keys, or why none did; one line for the status bar.
    std::string Message;
};

// Loads the user's key file (at most 10 rows) into `grid`; when that fails in any way, the
// default key file whole. When that fails too the grid is left as it was, with its keys empty,
// and the program goes on: the keyless services still work.
KeyLoadResult LoadKeyFiles(KeyGrid& grid, const std::string& userPath,
                           const std::string& defaultPath);

// The same with the program's own key files: the user's (UserKeyFilePath) and the default one
// of the current directory or `programDir` (DefaultKeyFilePath).
KeyLoadResult LoadProgramKeyFiles(KeyGrid& grid, const std::string& programDir);
