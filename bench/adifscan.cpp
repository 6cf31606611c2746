// adifscan: reads and scans an ADIF log, as a load does, and prints how many records it holds
// and its own peak memory in MB. Plain C++ on the core library alone, so that bench_scan can set
// the scanner's whole process against `wc -l` reading the same file.
//
//   adifscan LOG

#include "adif/AdifScanner.h"
#include "adif/AdifSource.h"
#include "adif/LogText.h"
#include "bench/Figures.h"

#include <cstdio>
#include <exception>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: adifscan LOG\n");
        return 2;
    }
    try {
        const std::string bytes = ReadLogFile(argv[1]);
        const AdifSource source(bytes);
        AdifScanner scanner(source.Text(), source.Encoding());
        AdifRecord record;
        long long records = 0;
        while (scanner.Next(record))
            ++records;
        std::printf("%lld %f\n", records, PeakMemoryMb());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "adifscan: %s\n", e.what());
        return 1;
    }
    return 0;
}
