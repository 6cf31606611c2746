#pragma once

#include <chrono>
#include <string>

// The benchmarks print one figure per line, "name value unit", for people and for
// bench/run-bench, which gathers them into one table.
void PrintFigure(const std::string& name, double value, const char* unit);
void PrintNote(const std::string& name, const std::string& text);

class Stopwatch {
public:
    Stopwatch() : start(Clock::now()) {}
    void Restart() { start = Clock::now(); }
    double Milliseconds() const {
        return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    }

private:
    using Clock = std::chrono::steady_clock;
    Clock::time_point start;
};

// The highest resident memory (VmHWM) of a process so far, in MB, or -1 when it cannot be
// read; `pid` "self" is this process.
double PeakMemoryMb(const std::string& pid = "self");
// The resident memory (VmRSS) now, in MB, or -1.
double ResidentMemoryMb(const std::string& pid = "self");

double FileSizeMb(const std::string& path);

constexpr double kBytesPerMb = 1e6;
