// bench_scan: the core of a load without the page, for each log given.
//
//   bench_scan LOG...
//
// In memory: reading and decoding the file for the log tab, the scanner alone on the file's
// bytes, the scanner with plotting into the map model (the figure the load's speed goal names),
// and building the page's message from that model. Whole processes: adifscan (beside this
// program) reading and scanning the file against `wc -l` reading the same bytes once, which is
// as fast as any reader can be; and this program reading and plotting the file into a model,
// with its peak memory.

#include "adif/AdifScanner.h"
#include "adif/AdifSource.h"
#include "adif/LogRecords.h"
#include "adif/LogText.h"
#include "bench/Figures.h"
#include "log/ContactTable.h"
#include "map/MapMessage.h"
#include "map/MapModel.h"
#include "plot/LogPlotting.h"
#include "plot/StationPlotter.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <functional>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

constexpr int kRuns = 5;
constexpr int kMaxRuns = 50;
constexpr double kBudgetMs = 2000;

// The fastest of several runs, each timing itself: the others were slowed by something else on
// the machine. Short runs are repeated for a while, to meet a quiet moment.
double BestMilliseconds(const std::function<double()>& timedRun) {
    double best = 1e300;
    const Stopwatch total;
    for (int i = 0; i < kMaxRuns && (i < kRuns || total.Milliseconds() < kBudgetMs); ++i)
        best = std::min(best, timedRun());
    return best;
}

double Time(const std::function<void()>& run) {
    const Stopwatch watch;
    run();
    return watch.Milliseconds();
}

std::size_t ScanOnly(const std::string& bytes) {
    const AdifSource source(bytes);
    AdifScanner scanner(source.Text(), source.Encoding());
    AdifRecord record;
    std::size_t records = 0;
    while (scanner.Next(record))
        ++records;
    return records;
}

// The scan that fills the contact table, without drawing: each contact with the station's square
// and call in effect, as the plotter keeps them.
void ScanIntoTable(const std::string& bytes, ContactTable& table) {
    LogRecords records(bytes, "log");
    AdifRecord record;
    std::string home, station;
    for (std::size_t n = 1; records.Next(record); ++n) {
        if (n % 4096 == 0) // as LogPlotting does
            table.GrowForLog(records.Fraction());
        if (record.Has(AdifField::MyGridSquare))
            home = record.Value(AdifField::MyGridSquare);
        if (record.Has(AdifField::StationCallsign))
            station = record.Value(AdifField::StationCallsign);
        if (record.IsContact())
            table.Append(record, home, station);
    }
}

struct ProcessRun {
    double Milliseconds = 0;
    std::string Output;
};

// Runs a program to its end, the fastest of a few runs, with what it wrote.
ProcessRun TimeProcess(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ProcessRun best{1e300, {}};
    for (int i = 0; i < kRuns; ++i) {
        // The output is a line or two: the pipe holds it until the program has ended.
        int out[2];
        if (::pipe(out) != 0)
            throw std::runtime_error("Cannot make a pipe");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        Stopwatch watch;
        pid_t pid = 0;
        const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        int status = 0;
        const bool ok = spawned == 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
                        WEXITSTATUS(status) == 0;
        const double ms = watch.Milliseconds();
        std::string output;
        char buffer[512];
        for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;)
            output.append(buffer, static_cast<std::size_t>(n));
        ::close(out[0]);
        if (!ok)
            throw std::runtime_error(args[0] + " failed");
        if (ms < best.Milliseconds)
            best = {ms, output};
    }
    return best;
}

// The child process that reads a log and plots it into a model. It tells its own peak memory:
// the system's figure for a child counts the parent's memory too, which the child holds until
// it starts the program.
int RunPlotChild(const std::string& path) {
    const std::string bytes = ReadLogFile(path);
    MapModel map;
    StationPlotter plotter(map);
    PlotLog(plotter, map, bytes);
    std::printf("%f\n", PeakMemoryMb());
    return 0;
}

void Measure(const std::string& self, const std::string& adifscan, const std::string& path) {
    const double mb = FileSizeMb(path);
    PrintNote("log", path);
    PrintFigure("file_mb", mb, "MB");

    PrintFigure("read_decode_ms",
                BestMilliseconds([&] { return Time([&] { DecodeLogText(ReadLogFile(path)); }); }),
                "ms");

    // What a load scans and plots: the file's bytes as read.
    std::string bytes = ReadLogFile(path);

    std::size_t records = 0;
    const double scanMs =
        BestMilliseconds([&] { return Time([&] { records = ScanOnly(bytes); }); });
    PrintFigure("records", static_cast<double>(records), "");
    PrintFigure("scan_ms", scanMs, "ms");
    PrintFigure("scan_mbps", mb / (scanMs / 1000), "MB/s");

    const double tableMs = BestMilliseconds([&] {
        ContactTable table;
        return Time([&] { ScanIntoTable(bytes, table); });
    });
    PrintFigure("scan_table_ms", tableMs, "ms");
    PrintFigure("scan_table_mbps", mb / (tableMs / 1000), "MB/s");
    {
        ContactTable table;
        ScanIntoTable(bytes, table);
        PrintFigure("table_bytes_per_contact",
                    static_cast<double>(table.MemoryBytes()) / static_cast<double>(table.Size()),
                    "B");
    }

    // A fresh model each run, as for the window's first log; its end is not timed.
    const double plotMs = BestMilliseconds([&] {
        MapModel map;
        StationPlotter plotter(map);
        return Time([&] { PlotLog(plotter, map, bytes); });
    });
    PrintFigure("scan_plot_ms", plotMs, "ms");
    PrintFigure("scan_plot_mbps", mb / (plotMs / 1000), "MB/s");

    {
        MapModel map;
        StationPlotter plotter(map);
        PlotLog(plotter, map, bytes);
        PrintFigure("contacts", plotter.QsoCount(), "");
        // "Every contact" ticked and cleared again on the log drawn: the table drawn anew.
        PrintFigure("replot_ms", BestMilliseconds([&] {
                        plotter.Placement = plotter.Placement == PlacementRule::GridSquare
                                                ? PlacementRule::EveryContact
                                                : PlacementRule::GridSquare;
                        return Time([&] { plotter.Replot(); });
                    }),
                    "ms");
        PrintFigure("lines", static_cast<double>(map.Polylines().size()), "");
        PrintFigure("markers", static_cast<double>(map.Markers().size()), "");
        std::string message;
        PrintFigure("message_ms", BestMilliseconds([&] {
                        return Time([&] { message = MapMessage::Replay(map, "OpenLayers"); });
                    }),
                    "ms");
        PrintFigure("message_mb", static_cast<double>(message.size()) / kBytesPerMb, "MB");
    }
    bytes.clear();
    bytes.shrink_to_fit();

    const ProcessRun scan = TimeProcess({adifscan, path});
    const ProcessRun plot = TimeProcess({self, "--plot-child", path});
    const ProcessRun wc = TimeProcess({"wc", "-l", path});
    PrintFigure("process_scan_ms", scan.Milliseconds, "ms");
    PrintFigure("process_plot_ms", plot.Milliseconds, "ms");
    PrintFigure("process_plot_peak_mb", std::atof(plot.Output.c_str()), "MB");
    PrintFigure("process_wc_ms", wc.Milliseconds, "ms");
}

} // namespace

int main(int argc, char** argv) {
    try {
        if (argc == 3 && std::strcmp(argv[1], "--plot-child") == 0)
            return RunPlotChild(argv[2]);
        if (argc < 2) {
            std::fprintf(stderr, "usage: bench_scan LOG...\n");
            return 2;
        }
        // The child is this very program, wherever it was started from.
        char self[4096];
        const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
        if (n <= 0)
            throw std::runtime_error("Cannot find this program's own path");
        self[n] = '\0';
        std::string adifscan = self;
        adifscan.replace(adifscan.rfind('/') + 1, std::string::npos, "adifscan");
        for (int i = 1; i < argc; ++i)
            Measure(self, adifscan, argv[i]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_scan: %s\n", e.what());
        return 1;
    }
    return 0;
}
