/*
 * Collects the distinct four-character square codes a contact touches: its grid square when it
 * converts to a position, then each comma-separated entry of its VUCC grid list.
 */
#include "query/ContactSquares.h"

#include "log/Placement.h"
#include "query/SquareCode.h"
#include "text/Blanks.h"

#include <algorithm>

namespace {

void Add(ContactSquares& squares, std::uint16_t code) {
    // kNoSquare, repeats and codes beyond kMost are dropped silently, so "FN31" in both fields
    // counts once.
    if (code == kNoSquare || squares.Count == ContactSquares::kMost ||
        std::find(squares.begin(), squares.end(), code) != squares.end())
        return;
    squares.Codes[squares.Count++] = code;
}

} // namespace

ContactSquares SquaresOf(const ContactTable& table, ContactTable::Row row) {
    ContactSquares squares;
    const std::string_view grid = table.GridSquare(row);
    LatLon unused{};
    if (grid.size() >= 4 && GridToLatLon(MapSquare(grid), unused))
        Add(squares, SquareCode(grid.substr(0, 4)));
    const std::string_view vucc = table.VuccGrids(row);
    for (std::size_t start = 0; !vucc.empty();) {
        const std::size_t comma = vucc.find(',', start);
        // Without a further comma, comma is npos and substr takes the rest of the text; for
        // example, "FN31, FN32" yields FN31, then FN32 once blanks are trimmed.
        Add(squares, SquareCode(TrimBlanks(vucc.substr(start, comma - start))));
        if (comma == std::string_view::npos)
            break;
        start = comma + 1;
    }
    return squares;
}
