#pragma once

#include <string>
#include <string_view>
#include <vector>

// The table of text cells (UTF-8) that holds the loaded key file: column 0 the service names,
// column 1 the keys, row 0 the headings. It starts with 2 columns and 10 rows.
class KeyGrid {
public:
    KeyGrid();

    int ColCount() const;
    int RowCount() const;
    // Empty text outside the table.
    std::string Cell(int col, int row) const;
    // Grows the table to reach the cell; positions outside 0 .. INT_MAX - 1 are ignored.
    void SetCell(int col, int row, const std::string& text);

    // Reads a key file into the grid from cell (0, 0): at most `maxRows` rows (<= 0: all), where
    // a quoted field that spans lines makes one row. Afterwards the grid has as many rows as
    // were loaded; cells the file does not reach keep their text. A zero-byte file changes
    // nothing. Throws std::runtime_error naming the file when it cannot be read, and
    // "File is empty" when it holds nothing but a byte-order mark. The bytes are decoded by
    // DecodeText without the UTF-16 guess: a key file without a mark is UTF-8 or Windows-1252.
    void LoadFromCSV(const std::string& path, int maxRows);
    // The same for a file's bytes.
    void LoadFromText(std::string_view bytes, int maxRows);

private:
    void Load(std::string bytes, int maxRows, const std::string& source);
    void LoadRow(std::string_view record, int row, int delimiter);

    int Columns = 2;
    // A row keeps no storage for the empty cells past the last one given text, so a line of
    // delimiters costs no memory.
    std::vector<std::vector<std::string>> Rows;
};
