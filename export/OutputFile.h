#pragma once

#include <string>

// Writes `bytes` to `path`, replacing what was there only once everything is written: a failed
// write leaves the previous file as it was. Throws std::runtime_error with one line naming the
// file and the reason ("Cannot write out.kml: Permission denied").
void WriteOutputFile(const std::string& path, const std::string& bytes);
