// The key file reader over any bytes: the user's file (10 rows) and the default one (all rows).
#include "FuzzCheck.h"
#include "services/KeyGrid.h"

#include <climits>
#include <cstdint>
#include <stdexcept>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    for (const int maxRows : {10, -1}) {
        KeyGrid grid;
        try {
            grid.LoadFromText(bytes, maxRows);
        } catch (const std::runtime_error&) {
            // "File is empty": reported to the user, who then gets the default file.
        }
        if (grid.ColCount() < 2 || grid.RowCount() < 0)
            Fail("the grid has " + std::to_string(grid.ColCount()) + " columns and " +
                 std::to_string(grid.RowCount()) + " rows");
        if (maxRows > 0 && grid.RowCount() > maxRows)
            Fail(std::to_string(grid.RowCount()) + " rows loaded, at most " +
                 std::to_string(maxRows) + " allowed");
        // What the program reads: each row's service name and key.
        for (int row = 0; row < grid.RowCount(); ++row) {
            grid.Cell(0, row);
            grid.Cell(1, row);
        }
        if (!grid.Cell(-1, 0).empty() || !grid.Cell(0, INT_MAX).empty() ||
            !grid.Cell(INT_MAX, 0).empty())
            Fail("a cell outside the grid has text");
    }
    return 0;
}
