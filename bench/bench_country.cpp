// bench_country: call signs resolved to their countries, on the calls of a synthetic log.
//
//   bench_country LOG [CTY_CSV]
//
// genlog writes home calls only, so about one call in ten is given a form of a station on the
// move, the same ones on every run: modifiers (/P, /M, /QRP, /A), another call area (/4), a
// foreign prefix before or after the call (DL/, /KH6), at sea (/MM). The country table is
// CTY_CSV, else the system's cty.csv. Prints the time to read and parse the country file,
// the calls resolved per second (the fastest of five passes over every call) and the share
// of calls that found a country.

#include "adif/AdifScanner.h"
#include "adif/AdifSource.h"
#include "adif/LogText.h"
#include "bench/Figures.h"
#include "country/CountryFile.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <exception>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kRuns = 5;

std::vector<std::string> CallsOf(const std::string& logPath) {
    const std::string bytes = ReadLogFile(logPath);
    const AdifSource source(bytes);
    AdifScanner scanner(source.Text(), source.Encoding());
    AdifRecord record;
    std::vector<std::string> calls;
    while (scanner.Next(record))
        if (record.Has(AdifField::Call))
            calls.emplace_back(record.Value(AdifField::Call));
    return calls;
}

// Per thousand calls: how many take each form of a station away from home.
void AddTravel(std::vector<std::string>& calls) {
    static const std::array<const char*, 8> Abroad = {"DL",   "F",   "EA8", "KH6",
                                                      "VP2E", "OH0", "SV9", "ZL"};
    static const std::array<const char*, 4> Modifiers = {"P", "M", "QRP", "A"};
    std::mt19937_64 random(1); // the engine's numbers are the same with every library
    for (std::string& call : calls) {
        const auto share = random() % 1000;
        const auto pick = random();
        if (share < 60)
            call += std::string("/") + Modifiers[pick % Modifiers.size()];
        else if (share < 80)
            call += "/" + std::to_string(pick % 10);
        else if (share < 90)
            call = Abroad[pick % Abroad.size()] + ("/" + call);
        else if (share < 100)
            call += std::string("/") + Abroad[pick % Abroad.size()];
        else if (share < 102)
            call += "/MM";
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: bench_country LOG [CTY_CSV]\n");
        return 2;
    }
    try {
        const std::string countryFile = argc == 3 ? argv[2] : SystemCountryFile;
        std::vector<std::string> calls = CallsOf(argv[1]);
        AddTravel(calls);

        double loadMs = 1e300;
        CountryTable table;
        for (int run = 0; run < kRuns; ++run) {
            const Stopwatch watch;
            table = LoadCountryTable(countryFile);
            loadMs = std::min(loadMs, watch.Milliseconds());
        }

        double bestMs = 1e300;
        std::size_t placed = 0;
        for (int run = 0; run < kRuns; ++run) {
            placed = 0;
            const Stopwatch watch;
            for (const std::string& call : calls)
                placed += table.Resolve(call).Outcome == CallOutcome::Found;
            bestMs = std::min(bestMs, watch.Milliseconds());
        }

        PrintFigure("calls", static_cast<double>(calls.size()), "");
        PrintFigure("country_entities", static_cast<double>(table.Entities().size()), "");
        PrintFigure("country_load_ms", loadMs, "ms");
        PrintFigure("prefix_lookups_per_second", calls.size() / (bestMs / 1000), "calls/s");
        PrintFigure("calls_placed_percent", 100.0 * placed / std::max<std::size_t>(calls.size(), 1),
                    "%");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_country: %s\n", e.what());
        return 1;
    }
    return 0;
}
