#include "services/KeyGrid.h"

#include "text/TextDecoding.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <stdexcept>
#include <utility>

namespace {

constexpr int NoDelimiter = -1;
constexpr std::array<char, 10> Candidates = {',', ';', '#', '\t', '|', '@', '*', '-', '+', '&'};
using Counts = std::array<std::size_t, Candidates.size()>;

std::string ReadWholeFile(const std::string& path) {
    const auto fail = [&path] { return std::runtime_error(path + ": " + std::strerror(errno)); };
    errno = 0;
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"),
                                                               &std::fclose);
    if (!file)
        throw fail();
    std::string bytes;
    char buffer[65536];
    std::size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file.get())) > 0)
        bytes.append(buffer, got);
    if (std::ferror(file.get()))
        throw fail();
    return bytes;
}

// Takes the line that starts at `pos` and moves `pos` to the next one; false at the end of the
// text. CR LF, LF and a lone CR each end a line; a break at the very end starts no further line.
bool NextLine(std::string_view text, std::size_t& pos, std::string_view& line) {
    if (pos >= text.size())
        return false;
    const std::size_t end = std::min(text.find_first_of("\r\n", pos), text.size());
    line = text.substr(pos, end - pos);
    pos = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    return true;
}

std::size_t Quotes(std::string_view line) {
    return static_cast<std::size_t>(std::count(line.begin(), line.end(), '"'));
}

// Takes the next row's text: a line, joined with the following ones (line break between) while
// it holds an odd number of double quotes, so that a quoted field may span lines.
bool NextRecord(std::string_view text, std::size_t& pos, std::string& record) {
    std::string_view line;
    if (!NextLine(text, pos, line))
        return false;
    record.assign(line);
    for (std::size_t count = Quotes(line); count % 2 != 0 && NextLine(text, pos, line);
         count += Quotes(line)) {
        record += '\n';
        record += line;
    }
    return true;
}

Counts CountCandidates(std::string_view line, bool outsideQuotes) {
    Counts counts{};
    bool quoted = false;
    for (const char c : line) {
        // Either kind of quote opens and closes quoted text here.
        if (outsideQuotes && (c == '"' || c == '\'')) {
            quoted = !quoted;
            continue;
        }
        if (quoted)
            continue;
        const auto it = std::find(Candidates.begin(), Candidates.end(), c);
        if (it != Candidates.end())
            ++counts[it - Candidates.begin()];
    }
    return counts;
}

// The candidate counted at least once and equally often in both lines, the most frequent one,
// the earlier one on ties.
int EqualInBoth(const Counts& first, const Counts& second) {
    int best = NoDelimiter;
    for (std::size_t i = 0; i < Candidates.size(); ++i)
        if (first[i] > 0 && first[i] == second[i] && (best < 0 || first[i] > first[best]))
            best = static_cast<int>(i);
    return best < 0 ? NoDelimiter : Candidates[best];
}

int DetectDelimiter(std::string_view first, std::string_view second) {
    const int quoteAware = EqualInBoth(CountCandidates(first, true), CountCandidates(second, true));
    if (quoteAware != NoDelimiter)
        return quoteAware;
    const Counts a = CountCandidates(first, false);
    const Counts b = CountCandidates(second, false);
    const int anywhere = EqualInBoth(a, b);
    if (anywhere != NoDelimiter)
        return anywhere;
    std::size_t bestCount = 0;
    int best = NoDelimiter;
    for (std::size_t i = 0; i < Candidates.size(); ++i) {
        const std::size_t count = std::max(a[i], b[i]);
        if (count > bestCount) {
            bestCount = count;
            best = Candidates[i];
        }
    }
    return best;
}

// Reads the field at `pos` into `field` and moves `pos` past the delimiter that ends it;
// answers whether there was one.
bool ReadField(std::string_view record, std::size_t& pos, int delimiter, std::string& field) {
    field.clear();
    while (pos < record.size() && record[pos] == ' ')
        ++pos;
    if (pos < record.size() && record[pos] == '"') {
        // A quote that is never closed takes the rest of the record, which then holds the rest
        // of the file: nothing is dropped.
        for (++pos; pos < record.size();) {
            const std::size_t quote = std::min(record.find('"', pos), record.size());
            field.append(record, pos, quote - pos);
            pos = quote + 1;
            if (pos >= record.size() || record[pos] != '"')
                break;
            field += '"';
            ++pos;
        }
        pos = std::min(pos, record.size());
    }
    // Text after a closing quote stays part of the field.
    const std::size_t end =
        delimiter == NoDelimiter
            ? record.size()
            : std::min(record.find(static_cast<char>(delimiter), pos), record.size());
    field.append(record, pos, end - pos);
    std::replace(field.begin(), field.end(), '\v', '\n');
    pos = end + 1;
    return end < record.size();
}

} // namespace

KeyGrid::KeyGrid() : Rows(10) {}

int KeyGrid::ColCount() const {
    return Columns;
}

int KeyGrid::RowCount() const {
    return static_cast<int>(Rows.size());
}

std::string KeyGrid::Cell(int col, int row) const {
    if (col < 0 || row < 0 || static_cast<std::size_t>(row) >= Rows.size())
        return std::string();
    const auto& cells = Rows[row];
    return static_cast<std::size_t>(col) < cells.size() ? cells[col] : std::string();
}

void KeyGrid::SetCell(int col, int row, const std::string& text) {
    constexpr int Beyond = std::numeric_limits<int>::max();
    if (col < 0 || row < 0 || col == Beyond || row == Beyond)
        return;
    Columns = std::max(Columns, col + 1);
    if (static_cast<std::size_t>(row) >= Rows.size())
        Rows.resize(static_cast<std::size_t>(row) + 1);
    auto& cells = Rows[row];
    if (static_cast<std::size_t>(col) >= cells.size()) {
        if (text.empty())
            return;
        cells.resize(static_cast<std::size_t>(col) + 1);
    }
    cells[col] = text;
}

void KeyGrid::LoadFromCSV(const std::string& path, int maxRows) {
    Load(ReadWholeFile(path), maxRows, path);
}

void KeyGrid::LoadFromText(std::string_view bytes, int maxRows) {
    Load(std::string(bytes), maxRows, std::string());
}

void KeyGrid::Load(std::string bytes, int maxRows, const std::string& source) {
    if (bytes.empty())
        return;
    const std::string text = DecodeText(std::move(bytes), Utf16Guess::Off);
    if (text.empty())
        throw std::runtime_error(source.empty() ? "File is empty" : source + ": File is empty");
    std::size_t pos = 0;
    std::string_view first, second;
    NextLine(text, pos, first);
    NextLine(text, pos, second);
    const int delimiter = DetectDelimiter(first, second);

    const int rowLimit = maxRows > 0 ? maxRows : std::numeric_limits<int>::max();
    int row = 0;
    std::string record;
    for (pos = 0; row < rowLimit && NextRecord(text, pos, record); ++row)
        LoadRow(record, row, delimiter);
    Rows.resize(static_cast<std::size_t>(row));
}

void KeyGrid::LoadRow(std::string_view record, int row, int delimiter) {
    std::string field;
    std::size_t pos = 0;
    for (int col = 0; col < std::numeric_limits<int>::max(); ++col) {
        const bool more = ReadField(record, pos, delimiter, field);
        if (!more && field.empty())
            return; // an empty last field writes no cell
        SetCell(col, row, field);
        if (!more)
            return;
    }
}
