// genlog: a seeded synthetic ADIF log on standard output.
//
//   genlog [--records N] [--style record|field] [--distribution realistic|uniform] [--seed S]
//
// The same arguments always give the same bytes: the generator has its own random numbers
// rather than the standard library's distributions, whose results differ between libraries.

#include "geo/Maidenhead.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// splitmix64: small, fast and the same everywhere.
class Random {
public:
    // The whole output is a function of this one seed: every later draw comes from this state, in
    // a fixed order.
    explicit Random(std::uint64_t seed) : state(seed) {}
    // Each call adds a fixed odd increment to the state and scrambles the sum with two
    // xor-shift-multiply rounds and a final xor-shift, so equal seeds give equal sequences on any
    // platform.
    std::uint64_t Next() {
        std::uint64_t z = (state += 0x9E3779B97F4A7C15u);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
        return z ^ (z >> 31);
    }
    // [0, 1)
    double Real() { return static_cast<double>(Next() >> 11) * 0x1.0p-53; }
    // [0, n)
    std::size_t Below(std::size_t n) { return static_cast<std::size_t>(Real() * n); }
    // Uniform in [low, high); Real() never reaches 1, so high itself never comes out.
    double Between(double low, double high) { return low + (high - low) * Real(); }
    // Box-Muller: a standard normal value (mean 0, deviation 1) from two uniform draws. Only the
    // cosine half is returned, so each call uses two draws.
    double Gaussian() {
        const double u = 1.0 - Real(); // never 0, for the logarithm
        return std::sqrt(-2.0 * std::log(u)) * std::cos(6.283185307179586 * Real());
    }
    // True with probability p: a p of 0 is never true and a p of 1 always is, because Real() lies
    // in [0, 1).
    bool Chance(double p) { return Real() < p; }
    // Uniform choice by index; the vector must not be empty.
    template <typename T> const T& Pick(const std::vector<T>& items) {
        return items[Below(items.size())];
    }

private:
    std::uint64_t state;
};

// Picks an index with probability proportional to its weight.
class WeightedChoice {
public:
    // Stores running totals, so weights {40, 30, 20, 5, 5, 0} become {40, 70, 90, 95, 100, 100}.
    // Only the ratios matter, and no weight may be negative.
    explicit WeightedChoice(const std::vector<double>& weights) {
        double sum = 0;
        for (double w : weights)
            cumulative.push_back(sum += w);
    }
    // Draws a target in [0, total) and binary-searches for the first running total above it, so
    // index i owns [total[i-1], total[i]). With the totals above, a target of 75 narrows 0..5 to
    // 0..2, then 2..2, and returns 2. A zero weight repeats the previous total and so is never
    // chosen. At least one weight is needed.
    std::size_t Pick(Random& random) const {
        const double target = random.Real() * cumulative.back();
        // The last index is a safe upper bound because the target is always below the final total.
        std::size_t low = 0, high = cumulative.size() - 1;
        while (low < high) {
            const std::size_t mid = (low + high) / 2;
            // A target equal to a total belongs to the next entry, which keeps the intervals
            // half-open.
            if (cumulative[mid] <= target)
                low = mid + 1;
            else
                high = mid;
        }
        return low;
    }

private:
    std::vector<double> cumulative;
};

// Where amateurs are many: a centre, its share of the world's activity and its call prefixes.
struct Region {
    // Weight is a relative share used by the region and busy-square draws. Lat and Lon are the
    // centre, in degrees, that those draws scatter around.
    double Lat, Lon, Weight;
    // Call() appends a digit to any prefix that ends in a letter, then adds one to three letters.
    std::vector<std::string> Prefixes;
};

// Built once on first call and returned by reference, so region indices stored in Squares::Place
// stay valid for the whole run. Reordering the table changes every seeded output.
const std::vector<Region>& Regions() {
    static const std::vector<Region> regions = {
        {42.0, -72.0, 10, {"W1", "K1", "N1", "AA1"}},    // New England
        {40.5, -75.0, 12, {"W2", "K2", "N2", "W3"}},     // New York, Philadelphia
        {38.5, -78.0, 8, {"W4", "K4", "N4", "AC4"}},     // Virginia, Carolinas
        {28.0, -82.0, 7, {"W4", "K4", "KJ4", "N4"}},     // Florida
        {33.5, -84.5, 5, {"W4", "K4", "KD4"}},           // Georgia
        {41.8, -87.7, 9, {"W9", "K9", "N9", "AB9"}},     // Chicago
        {40.0, -83.0, 8, {"W8", "K8", "N8"}},            // Ohio, Michigan
        {44.9, -93.2, 4, {"W0", "K0", "N0"}},            // Minnesota
        {39.0, -94.6, 4, {"W0", "K0", "KC0"}},           // Kansas City
        {32.8, -97.0, 7, {"W5", "K5", "N5", "KG5"}},     // Texas
        {29.8, -95.4, 5, {"W5", "K5", "N5"}},            // Houston
        {39.7, -105.0, 4, {"W0", "K0", "KD0"}},          // Colorado
        {33.5, -112.0, 4, {"W7", "K7", "N7"}},           // Arizona
        {34.0, -118.2, 10, {"W6", "K6", "N6", "KJ6"}},   // Los Angeles
        {37.6, -122.2, 8, {"W6", "K6", "N6", "AI6"}},    // San Francisco
        {47.5, -122.3, 6, {"W7", "K7", "N7", "KF7"}},    // Seattle
        {43.7, -79.4, 5, {"VE3", "VA3"}},                // Ontario
        {45.5, -73.6, 3, {"VE2", "VA2"}},                // Quebec
        {49.3, -123.1, 2, {"VE7", "VA7"}},               // British Columbia
        {19.4, -99.1, 2, {"XE1", "XE2"}},                // Mexico
        {-23.5, -46.6, 5, {"PY2", "PU2"}},               // São Paulo
        {-22.9, -43.2, 3, {"PY1", "PU1"}},               // Rio de Janeiro
        {-34.6, -58.4, 3, {"LU1", "LU2", "LU5"}},        // Buenos Aires
        {-33.4, -70.6, 1.5, {"CE3", "CA3"}},             // Santiago
        {4.6, -74.1, 1, {"HK3", "HJ3"}},                 // Bogotá
        {51.5, -0.1, 8, {"G", "M0", "M7", "2E0"}},       // London
        {53.5, -2.2, 5, {"G", "M0", "M6"}},              // Manchester
        {55.9, -3.2, 2, {"GM", "MM0"}},                  // Scotland
        {53.3, -6.3, 1.5, {"EI", "EI2"}},                // Dublin
        {48.9, 2.3, 5, {"F4", "F5", "F8"}},              // Paris
        {45.8, 4.8, 2, {"F1", "F6"}},                    // Lyon
        {52.4, 4.9, 4, {"PA", "PD", "PE"}},              // Netherlands
        {50.8, 4.4, 2, {"ON", "ON4"}},                   // Belgium
        {52.5, 13.4, 6, {"DL", "DK", "DO", "DJ"}},       // Berlin
        {50.1, 8.7, 7, {"DL", "DK", "DF", "DG"}},        // Frankfurt
        {48.1, 11.6, 6, {"DL", "DK", "DH", "DB"}},       // Munich
        {53.6, 10.0, 4, {"DL", "DK", "DM"}},             // Hamburg
        {51.2, 6.8, 6, {"DL", "DK", "DJ", "DO"}},        // Ruhr
        {48.2, 16.4, 3, {"OE1", "OE3"}},                 // Vienna
        {47.4, 8.5, 2, {"HB9", "HB3"}},                  // Zurich
        {50.1, 14.4, 4, {"OK1", "OK2", "OL"}},           // Prague
        {52.2, 21.0, 5, {"SP5", "SP7", "SQ5"}},          // Warsaw
        {50.1, 19.9, 3, {"SP9", "SQ9"}},                 // Kraków
        {47.5, 19.0, 3, {"HA5", "HG5"}},                 // Budapest
        {41.9, 12.5, 4, {"IK0", "IZ0", "I0"}},           // Rome
        {45.5, 9.2, 6, {"IK2", "IZ2", "I2"}},            // Milan
        {40.4, -3.7, 5, {"EA4", "EB4", "EC4"}},          // Madrid
        {41.4, 2.2, 4, {"EA3", "EB3"}},                  // Barcelona
        {38.7, -9.1, 2, {"CT1", "CT2"}},                 // Lisbon
        {59.3, 18.1, 3, {"SM0", "SA0", "SM5"}},          // Stockholm
        {60.2, 24.9, 2, {"OH2", "OH3"}},                 // Helsinki
        {55.7, 12.6, 2, {"OZ", "OZ1"}},                  // Copenhagen
        {59.9, 10.8, 1.5, {"LA", "LB"}},                 // Oslo
        {55.8, 37.6, 8, {"UA3", "RA3", "R3", "RK3"}},    // Moscow
        {59.9, 30.3, 4, {"UA1", "RA1", "R1"}},           // St Petersburg
        {56.8, 60.6, 2, {"UA9", "RA9", "R9"}},           // Yekaterinburg
        {55.0, 82.9, 1.5, {"UA9", "RA9"}},               // Novosibirsk
        {50.4, 30.5, 4, {"UR", "UT", "US"}},             // Kyiv
        {44.4, 26.1, 2, {"YO3", "YO9"}},                 // Bucharest
        {42.7, 23.3, 1.5, {"LZ1", "LZ2"}},               // Sofia
        {37.9, 23.7, 2, {"SV1", "SZ1"}},                 // Athens
        {41.0, 29.0, 2, {"TA1", "YM1"}},                 // Istanbul
        {32.1, 34.8, 1.5, {"4X", "4Z"}},                 // Tel Aviv
        {35.7, 139.7, 14, {"JA1", "JH1", "JR1", "JE1"}}, // Tokyo
        {34.7, 135.5, 9, {"JA3", "JH3", "JR3", "JF3"}},  // Osaka
        {35.2, 136.9, 5, {"JA2", "JH2", "JR2"}},         // Nagoya
        {33.6, 130.4, 3, {"JA6", "JH6"}},                // Fukuoka
        {43.1, 141.4, 2, {"JA8", "JH8"}},                // Sapporo
        {37.6, 127.0, 4, {"HL1", "DS1", "HL2"}},         // Seoul
        {25.0, 121.5, 2, {"BV2", "BX2", "BM2"}},         // Taipei
        {39.9, 116.4, 3, {"BA1", "BG1", "BH1"}},         // Beijing
        {31.2, 121.5, 2, {"BA4", "BG4", "BH4"}},         // Shanghai
        {22.3, 114.2, 1.5, {"VR2"}},                     // Hong Kong
        {13.8, 100.5, 2, {"HS0", "E20", "E21"}},         // Bangkok
        {14.6, 121.0, 2, {"DU1", "4F1", "DV1"}},         // Manila
        {-6.2, 106.8, 3, {"YB0", "YC0", "YD0"}},         // Jakarta
        {1.35, 103.8, 1, {"9V1"}},                       // Singapore
        {19.1, 72.9, 2, {"VU2", "VU3"}},                 // Mumbai
        {12.97, 77.6, 2, {"VU2", "VU3"}},                // Bangalore
        {-33.9, 151.2, 5, {"VK2", "VK2A"}},              // Sydney
        {-37.8, 145.0, 4, {"VK3", "VK3A"}},              // Melbourne
        {-27.5, 153.0, 2, {"VK4"}},                      // Brisbane
        {-31.9, 115.9, 1.5, {"VK6"}},                    // Perth
        {-36.8, 174.8, 2, {"ZL1", "ZL2"}},               // Auckland
        {-26.2, 28.0, 2, {"ZS6", "ZR6"}},                // Johannesburg
        {-33.9, 18.4, 1.5, {"ZS1", "ZR1"}},              // Cape Town
        {30.0, 31.2, 1, {"SU1"}},                        // Cairo
        {21.3, -157.9, 1, {"KH6", "NH6", "WH6"}},        // Hawaii
        {61.2, -149.9, 1, {"KL7", "AL7", "NL7"}},        // Alaska
        {18.4, -66.1, 1, {"KP4", "NP4", "WP4"}},         // Puerto Rico
    };
    return regions;
}

// One band: its frequency range in MHz, a relative weight for how often it is drawn, and whether
// its contacts lean to FM.
struct Band {
    const char* Name;
    double LowMHz, HighMHz, Weight;
    bool Vhf;
};

// Indexed by bandChoice in WriteContacts, so the order here, together with the weights, fixes the
// seeded output.
const Band kBands[] = {
    {"160M", 1.800, 2.000, 3, false},    {"80M", 3.500, 4.000, 8, false},
    {"60M", 5.3515, 5.3665, 2, false},   {"40M", 7.000, 7.300, 16, false},
    {"30M", 10.100, 10.150, 7, false},   {"20M", 14.000, 14.350, 22, false},
    {"17M", 18.068, 18.168, 8, false},   {"15M", 21.000, 21.450, 11, false},
    {"12M", 24.890, 24.990, 5, false},   {"10M", 28.000, 29.700, 10, false},
    {"6M", 50.000, 54.000, 4, false},    {"2M", 144.000, 148.000, 3, true},
    {"70CM", 420.000, 450.000, 1, true},
};

// Operator names for the NAME field, drawn uniformly.
const std::vector<std::string> kNames = {
    "John",   "Bob",   "Mike",  "Dave",    "Jim",   "Tom",      "Bill",   "Steve",  "Rich",
    "Ed",     "Hans",  "Klaus", "Juergen", "Peter", "Wolfgang", "Jan",    "Piet",   "Marco",
    "Luca",   "Paolo", "Jose",  "Carlos",  "Pedro", "Jean",     "Pierre", "Michel", "Yuri",
    "Sergey", "Alex",  "Ivan",  "Taka",    "Hiro",  "Ken",      "Yoshi",  "Kim",    "Lee",
    "Bruce",  "Ian",   "Neil",  "Andrea",  "Maria", "Anna",     "Sue",    "Linda",  "Ingrid",
    "Olga",   "Ana",   "Rosa",  "Mary",    "Karen"};

// Comment() joins one or two of these remarks with a closing from kClosings.
const std::vector<std::string> kRemarks = {"Nice signal",
                                           "Thanks for the QSO",
                                           "Good copy despite QSB",
                                           "First QSO on this band",
                                           "Worked from the car",
                                           "Contest exchange",
                                           "Strong signal into the east coast",
                                           "Portable with a wire antenna",
                                           "QRP 5 watts",
                                           "Running a vertical",
                                           "Pileup, quick exchange",
                                           "Long path",
                                           "Greyline opening",
                                           "Sked from the club net",
                                           "Rig IC-7300, dipole",
                                           "Rig FT-991A, beam",
                                           "Antenna a loop in the attic",
                                           "Weak but readable",
                                           "Activating a park",
                                           "Summit activation",
                                           "Noise on the band",
                                           "Band opening to the south"};

const std::vector<std::string> kClosings = {
    "73", "73 GL", "TNX 73", "CUL", "73 es GD DX", "hope to meet again", "see you in the contest"};

// Defaults when an option is absent: 100000 records, one record per line, the realistic
// distribution and seed 1.
struct Options {
    long long Records = 100000;
    // Set by --style field: each field goes on its own line, with a blank line after each record.
    bool FieldPerLine = false;
    bool Uniform = false;
    std::uint64_t Seed = 1;
};

// Reports the problem and the usage line on standard error, then ends the process with status 2.
// It is marked noreturn so callers need no value after it.
[[noreturn]] void Usage(const char* message) {
    std::fprintf(stderr,
                 "genlog: %s\nusage: genlog [--records N] [--style record|field] "
                 "[--distribution realistic|uniform] [--seed S] > out.adi\n",
                 message);
    std::exit(2);
}

// Accepts only a whole decimal string holding a non-negative number. "12x" stops at 'x', an empty
// string leaves end at text, and "-5" is negative, so each of these ends in Usage.
long long NumberArgument(const char* text, const char* name) {
    char* end = nullptr;
    const long long value = std::strtoll(text, &end, 10);
    if (end == text || *end != '\0' || value < 0)
        Usage((std::string(name) + " takes a whole number").c_str());
    return value;
}

// Arguments come in option-value pairs, read left to right. A repeated option keeps its last
// value. An option with no following value, an unknown name or a bad value ends in Usage.
Options ParseOptions(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (i + 1 >= argc)
            Usage(("missing value after " + arg).c_str());
        // Moves past the value so that the loop's own increment lands on the next option.
        const std::string value = argv[++i];
        if (arg == "--records")
            options.Records = NumberArgument(value.c_str(), "--records");
        else if (arg == "--seed")
            options.Seed = static_cast<std::uint64_t>(NumberArgument(value.c_str(), "--seed"));
        else if (arg == "--style" && (value == "record" || value == "field"))
            options.FieldPerLine = value == "field";
        else if (arg == "--distribution" && (value == "realistic" || value == "uniform"))
            options.Uniform = value == "uniform";
        else
            Usage(("unknown option " + arg + " " + value).c_str());
    }
    return options;
}

double Clamp(double v, double low, double high) {
    return v < low ? low : v > high ? high : v;
}

// Maps any longitude into [-180, 180): 190 gives 190 - 360 * floor(370 / 360) = -170, -200 gives
// 160, and 180 itself gives -180.
double WrapLongitude(double lon) {
    return lon - 360.0 * std::floor((lon + 180.0) / 360.0);
}

// A 4-character square from a point (the 6-character one cut short).
std::string SquareAt(double lat, double lon) {
    // Offsets drawn around a centre can run past a pole or the date line. So latitude is held just
    // inside ±90 and longitude is wrapped before conversion, and only the first four characters of
    // the result are kept.
    return LatLonToGrid(Clamp(lat, -89.999, 89.999), WrapLongitude(lon)).substr(0, 4);
}

// The 4-character squares where contacts come from, and how busy each is.
class Squares {
public:
    // Uniform mode builds nothing here, and Pick draws anywhere. Otherwise the busy list starts
    // with one square per region centre, then gains squares near weighted-random centres until
    // kBusy distinct ones exist. These draws use the shared generator before any contact is
    // written, so changing the regions or kBusy shifts every later record.
    Squares(Random& random, bool uniform) : uniform(uniform) {
        if (uniform)
            return;
        std::vector<double> regionWeights;
        for (const Region& r : Regions())
            regionWeights.push_back(r.Weight);
        regionChoice = WeightedChoice(regionWeights);
        // A few hundred busy squares: each centre's own square, then its suburbs, each
        // quieter than the one before, like a city's against its outskirts.
        constexpr std::size_t kBusy = 320;
        std::vector<double> busyWeights;
        std::vector<int> perRegion(Regions().size(), 0);
        // Skips a square that is already listed; the first region to reach it keeps it, and the
        // later region's count is left untouched. The k-th square of a region weighs Weight /
        // k^1.3: for Tokyo's 14, the first gets 14, the second about 5.7 and the third about 3.4.
        const auto add = [&](const std::string& square, std::size_t region) {
            for (const Place& p : busy)
                if (p.Square == square)
                    return;
            busy.push_back({square, region});
            // Incrementing before pow gives a region's first square its full weight, since 1^1.3
            // is 1.
            busyWeights.push_back(Regions()[region].Weight / std::pow(++perRegion[region], 1.3));
        };
        // Centres go in before any scattered square, so each centre whose square was not already
        // claimed is its region's first and heaviest square.
        for (std::size_t region = 0; region < Regions().size(); ++region)
            add(SquareAt(Regions()[region].Lat, Regions()[region].Lon), region);
        while (busy.size() < kBusy) {
            const std::size_t region = regionChoice.Pick(random);
            const Region& r = Regions()[region];
            // Suburbs scatter with a deviation of 1.2 degrees of latitude and 1.8 degrees of
            // longitude around a weighted centre.
            add(SquareAt(r.Lat + 1.2 * random.Gaussian(), r.Lon + 1.8 * random.Gaussian()), region);
        }
        busyChoice = WeightedChoice(busyWeights);
    }

    // A 4-character square, plus the index in Regions() whose prefixes Call() uses for the
    // contact.
    struct Place {
        std::string Square;
        std::size_t Region;
    };

    // Uniform mode gives any point on the globe, with a region chosen independently of it.
    // Otherwise one draw splits the cases. Below 0.03 (3%) it gives any square between 60 south
    // and 75 north with a uniform region. Below 0.18 (15%) it gives a wide scatter round a
    // weighted centre. The remaining 82% take a busy square by its weight.
    Place Pick(Random& random) const {
        if (uniform) {
            const std::size_t region = random.Below(Regions().size());
            return {SquareAt(random.Between(-90, 90), random.Between(-180, 180)), region};
        }
        // The long tail: the countryside round each centre, and now and then anywhere at all
        // (expeditions, ships, islands).
        const double tail = random.Real();
        if (tail < 0.03) {
            const std::size_t region = random.Below(Regions().size());
            return {SquareAt(random.Between(-60, 75), random.Between(-180, 180)), region};
        }
        if (tail < 0.18) {
            const std::size_t region = regionChoice.Pick(random);
            const Region& r = Regions()[region];
            return {SquareAt(r.Lat + 6 * random.Gaussian(), r.Lon + 10 * random.Gaussian()),
                    region};
        }
        return busy[busyChoice.Pick(random)];
    }

private:
    bool uniform;
    // WeightedChoice has no empty form, so one-weight placeholders stand here; uniform mode never
    // picks from them.
    WeightedChoice regionChoice{{1.0}};
    WeightedChoice busyChoice{{1.0}};
    // Empty in uniform mode; otherwise it holds kBusy distinct squares, index-aligned with
    // busyChoice's weights.
    std::vector<Place> busy;
};

// Days since 1970-01-01 to a civil date (proleptic Gregorian).
void CivilFromDays(long long days, int& year, int& month, int& day) {
    // Moves the count's zero from 1970-01-01 to 0000-03-01, so each year runs from March to
    // February and a leap day falls last. Tracing day 0: days becomes 719468, era 4, doe 135080,
    // yoe 369, doy 306 and mp 10. That gives day 1, month 1 and year 369 + 1600 + 1 = 1970.
    days += 719468;
    // An era is 400 years, or 146097 days; the subtraction makes the division round down for
    // negative days.
    const long long era = (days >= 0 ? days : days - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(days - era * 146097);
    // Year of the era in [0, 399]: the 365-day estimate is corrected for the leap days of the 4-,
    // 100- and 400-year cycles.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Month index counted from March, 0 to 11; (153 * mp + 2) / 5 is the day of the year on which
    // that month starts.
    const unsigned mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // January and February belong to the next civil year, because the shifted year began in March.
    year = static_cast<int>(yoe + era * 400 + (month <= 2));
}

class AdifWriter {
public:
    // The separator follows every field: a space keeps a record on one line, and a newline puts
    // each field on its own line. The reserve leaves room for one record past the flush mark.
    explicit AdifWriter(bool fieldPerLine) : separator(fieldPerLine ? '\n' : ' ') {
        buffer.reserve(kFlushAt + 4096);
    }
    // Writes whatever is left. After main's explicit Flush, it finds the buffer empty and writes
    // nothing.
    ~AdifWriter() { Flush(); }

    void Text(const std::string& text) { buffer += text; }
    // Writes an ADIF tag carrying the value's byte length, then the value and the separator:
    // Field("BAND", "20M") adds "<BAND:3>20M " in record style.
    void Field(const char* name, const std::string& value) {
        char tag[48];
        const int n = std::snprintf(tag, sizeof tag, "<%s:%zu>", name, value.size());
        buffer.append(tag, static_cast<std::size_t>(n));
        buffer += value;
        buffer += separator;
    }
    // Closes a header or record with its marker and a newline, plus a blank line in field style.
    // Because flushing happens only here, each write to standard output ends on a whole record.
    void End(const char* marker) {
        buffer += marker;
        buffer += '\n';
        if (separator == '\n')
            buffer += '\n';
        if (buffer.size() >= kFlushAt)
            Flush();
    }
    // Writes the buffer in one call; a short write prints the system error and ends the process
    // with status 1.
    void Flush() {
        if (!buffer.empty() &&
            std::fwrite(buffer.data(), 1, buffer.size(), stdout) != buffer.size()) {
            std::perror("genlog: write");
            std::exit(1);
        }
        buffer.clear();
    }

private:
    // 1,048,576 bytes are gathered before each write.
    static constexpr std::size_t kFlushAt = 1 << 20;
    std::string buffer;
    char separator;
};

// Builds a prefix, then a digit if the prefix lacks a final one, then one to three letters A-Z.
// "G" might become "G4" and then "G4ABC"; "W1" keeps its digit and gets only letters.
std::string Call(Random& random, const Region& region) {
    std::string call = random.Pick(region.Prefixes);
    // Prefixes that end in a letter take their digit here.
    if (call.back() < '0' || call.back() > '9')
        call += static_cast<char>('0' + random.Below(10));
    const std::size_t letters = 1 + random.Below(3);
    for (std::size_t i = 0; i < letters; ++i)
        call += static_cast<char>('A' + random.Below(26));
    return call;
}

// One remark, a 60% chance of a second one (which may repeat the first), and always a closing, all
// joined by ", ".
std::string Comment(Random& random) {
    std::string text = random.Pick(kRemarks);
    if (random.Chance(0.6)) {
        text += ", ";
        text += random.Pick(kRemarks);
    }
    text += ", ";
    text += random.Pick(kClosings);
    return text;
}

// A mode and the three signal reports drawn for RST_SENT and RST_RCVD in its format.
struct ModeReport {
    const char* Mode;
    const char* Reports[3];
};

// Indexed by modeChoice, whose weights give FM (index 5) zero, so FM comes only from the VHF path
// in WriteContacts.
const ModeReport kModes[] = {
    {"FT8", {"-12", "-05", "+02"}}, {"SSB", {"59", "57", "55"}},     {"CW", {"599", "579", "559"}},
    {"FT4", {"-10", "-03", "+01"}}, {"RTTY", {"599", "589", "579"}}, {"FM", {"59", "57", "55"}},
};

// A free-text line, then fixed header fields, closed by <EOH>. The timestamp is a constant, so
// equal arguments give equal bytes.
void WriteHeader(AdifWriter& out, const Options& options) {
    char intro[160];
    std::snprintf(intro, sizeof intro,
                  "Synthetic log from genlog: %lld contacts, %s distribution, seed %llu\n",
                  options.Records, options.Uniform ? "uniform" : "realistic",
                  static_cast<unsigned long long>(options.Seed));
    out.Text(intro);
    out.Field("ADIF_VER", "3.1.4");
    out.Field("PROGRAMID", "genlog");
    out.Field("CREATED_TIMESTAMP", "20240101 000000");
    out.Field("MY_GRIDSQUARE", "FN31pr");
    out.Field("STATION_CALLSIGN", "K1TES");
    out.End("<EOH>");
}

// Builds the squares first, since that consumes draws from the same generator, then writes Records
// contacts. Each record's draws happen in one fixed order, so reordering the statements below
// changes the output for every seed.
void WriteContacts(AdifWriter& out, const Options& options, Random& random) {
    const Squares squares(random, options.Uniform);
    std::vector<double> bandWeights;
    for (const Band& b : kBands)
        bandWeights.push_back(b.Weight);
    const WeightedChoice bandChoice(bandWeights);
    const WeightedChoice modeChoice({40, 30, 20, 5, 5, 0});

    // The contacts spread over twenty years from 2004, in time order.
    constexpr long long kStart = 12418LL * 86400; // 2004-01-01
    // Seconds per contact over twenty years: for 100000 records, 631152000 / 100000 = 6311.52
    // seconds, about 1.75 hours. Zero records leave the step at 0, and only the header is written.
    const double step = options.Records > 0 ? 20.0 * 365.25 * 86400 / options.Records : 0;
    for (long long i = 0; i < options.Records; ++i) {
        // Record i falls at a random point inside its own slot [i, i + 1) of steps, so times never
        // go backwards.
        const long long when = kStart + static_cast<long long>(step * (i + random.Real()));
        int year, month, day;
        CivilFromDays(when / 86400, year, month, day);
        const int seconds = static_cast<int>(when % 86400);
        char date[16], time[16], freq[24];
        std::snprintf(date, sizeof date, "%04d%02d%02d", year, month, day);
        std::snprintf(time, sizeof time, "%02d%02d%02d", seconds / 3600, seconds / 60 % 60,
                      seconds % 60);

        const Squares::Place place = squares.Pick(random);
        const Band& band = kBands[bandChoice.Pick(random)];
        // On a VHF band, FM is taken 60% of the time. The Chance draw happens only on VHF bands;
        // otherwise the mode comes from the weights.
        const ModeReport& mode =
            band.Vhf && random.Chance(0.6) ? kModes[5] : kModes[modeChoice.Pick(random)];
        // A uniform frequency inside the band, printed to three decimals of MHz.
        std::snprintf(freq, sizeof freq, "%.3f", random.Between(band.LowMHz, band.HighMHz));
        std::string grid = place.Square;
        // 60% of locators gain a subsquare pair of two letters from a to x, making six characters.
        if (random.Chance(0.6)) {
            grid += static_cast<char>('a' + random.Below(24));
            grid += static_cast<char>('a' + random.Below(24));
        }

        // The call prefix comes from the place's region, so in realistic mode the call and square
        // usually agree. The 3% anywhere picks and uniform mode pair a square with an unrelated
        // region.
        out.Field("CALL", Call(random, Regions()[place.Region]));
        out.Field("QSO_DATE", date);
        out.Field("TIME_ON", time);
        out.Field("BAND", band.Name);
        out.Field("MODE", mode.Mode);
        out.Field("FREQ", freq);
        // Sent and received reports are drawn separately from the mode's three.
        out.Field("RST_SENT", mode.Reports[random.Below(3)]);
        out.Field("RST_RCVD", mode.Reports[random.Below(3)]);
        out.Field("NAME", random.Pick(kNames));
        out.Field("GRIDSQUARE", grid);
        out.Field("COMMENT", Comment(random));
        out.End("<EOR>");
    }
}

} // namespace

// Parses the arguments, seeds the generator, and writes the header and then the contacts. Usage
// errors exit with status 2, write errors with 1.
int main(int argc, char** argv) {
    const Options options = ParseOptions(argc, argv);
    Random random(options.Seed);
    AdifWriter out(options.FieldPerLine);
    WriteHeader(out, options);
    WriteContacts(out, options, random);
    out.Flush();
    // Flush only hands the bytes to stdio; fflush reports a failure that shows only once stdio
    // empties its own buffer.
    if (std::fflush(stdout) != 0) {
        std::perror("genlog: write");
        return 1;
    }
    return 0;
}
