#pragma once

#include <string>

// A file of the user's own program data: on Windows %USERPROFILE%\AppData\Local\DAXO\<name>,
// elsewhere $XDG_DATA_HOME/DAXO/<name> (when set to an absolute path) or
// $HOME/.local/share/DAXO/<name>.
std::string UserDataFilePath(const std::string& name);

// The user's key file: UserDataFilePath("API_Key").
std::string UserKeyFilePath();

// API_Key_default in the current directory when that file exists, else the one in
// `programDir`.
std::string DefaultKeyFilePath(const std::string& programDir);
