#pragma once

#include <string>

// The user's key file: on Windows %USERPROFILE%\AppData\Local\DAXO\API_Key, elsewhere
// $XDG_DATA_HOME/DAXO/API_Key (when set to an absolute path) or
// $HOME/.local/share/DAXO/API_Key.
std::string UserKeyFilePath();

// API_Key_default in the current directory when that file exists, else the one in
// `programDir`.
std::string DefaultKeyFilePath(const std::string& programDir);
