/*
 * Builds the paths of per-user data files from environment variables, and the path of the default
 * key file from the current directory or the program's. An unset variable reads as empty text, so
 * the path then starts with the fixed suffix alone.
 */
#include "services/KeyFilePath.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace {

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : std::string();
}

} // namespace

std::string UserDataFilePath(const std::string& name) {
#ifdef _WIN32
    return Environment("USERPROFILE") + "\\AppData\\Local\\DAXO\\" + name;
#else
    // A relative XDG_DATA_HOME is invalid and to be ignored.
    const std::string dataHome = Environment("XDG_DATA_HOME");
    // Example: XDG_DATA_HOME "/data" gives "/data/DAXO/API_Key"; "data" or an unset variable falls
    // back to $HOME/.local/share.
    if (!dataHome.empty() && dataHome.front() == '/')
        return dataHome + "/DAXO/" + name;
    return Environment("HOME") + "/.local/share/DAXO/" + name;
#endif
}

std::string UserKeyFilePath() {
    return UserDataFilePath("API_Key");
}

std::string DefaultKeyFilePath(const std::string& programDir) {
    const std::string name = "API_Key_default";
    std::error_code error;
    // The error_code overload reports a failed check as false instead of throwing, so any doubt
    // falls back to programDir.
    if (std::filesystem::is_regular_file(name, error))
        return name;
    return programDir + "/" + name;
}
