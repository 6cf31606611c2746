/*
 * Fills a KeyGrid from the user's key file, falls back to the default file, and reports which one
 * served as one status-bar line. Each LoadFromCSV that throws is caught. The user file's error
 * text is kept, so the fallback message can say why that file was not used.
 */
#include "services/KeyFileLoading.h"

#include "services/KeyFilePath.h"

#include <exception>

namespace {

// The heading line and the nine services.
constexpr int UserKeyFileRows = 10;

} // namespace

KeyLoadResult LoadKeyFiles(KeyGrid& grid, const std::string& userPath,
                           const std::string& defaultPath) {
    std::string userProblem;
    try {
        // Only the heading and the nine service rows of the user's file are read; later lines are
        // ignored.
        grid.LoadFromCSV(userPath, UserKeyFileRows);
        return {KeyLoadResult::Source::User, "API keys read from " + userPath};
    } catch (const std::exception& error) {
        userProblem = error.what();
    }
    try {
        // A limit of 0 reads every row of the default file.
        grid.LoadFromCSV(defaultPath, 0);
        return {KeyLoadResult::Source::Default,
                "API keys read from " + defaultPath + " (" + userProblem + ")"};
    } catch (const std::exception& error) {
        return {KeyLoadResult::Source::None,
                std::string("No API key file could be read (") + error.what() +
                    "); the API keys are empty, so map services that need a key will show the "
                    "offline map."};
    }
}

KeyLoadResult LoadProgramKeyFiles(KeyGrid& grid, const std::string& programDir) {
    return LoadKeyFiles(grid, UserKeyFilePath(), DefaultKeyFilePath(programDir));
}
