#include "bench/Figures.h"

#include <cstdio>
#include <fstream>
#include <sys/stat.h>

void PrintFigure(const std::string& name, double value, const char* unit) {
    // Counts are whole; times and sizes keep a decimal.
    std::printf(*unit ? "%-28s %12.1f %s\n" : "%-28s %12.0f%s\n", name.c_str(), value, unit);
    std::fflush(stdout);
}

void PrintNote(const std::string& name, const std::string& text) {
    std::printf("%-28s %s\n", name.c_str(), text.c_str());
    std::fflush(stdout);
}

namespace {

// A memory line of /proc/PID/status ("VmHWM:", "VmRSS:") in MB, or -1.
double StatusMemoryMb(const std::string& pid, const std::string& field) {
    std::ifstream status("/proc/" + pid + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.compare(0, field.size(), field) == 0)
            return std::stod(line.substr(field.size())) * 1024 /
                   kBytesPerMb; // the kernel counts kB
    return -1;
}

} // namespace

double PeakMemoryMb(const std::string& pid) {
    return StatusMemoryMb(pid, "VmHWM:");
}

double ResidentMemoryMb(const std::string& pid) {
    return StatusMemoryMb(pid, "VmRSS:");
}

double FileSizeMb(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? static_cast<double>(info.st_size) / kBytesPerMb : -1;
}
