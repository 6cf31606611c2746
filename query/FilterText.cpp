/*
 * Turns filter values typed on the command line into the forms the contact table holds. UpperList
 * splits a comma list and passes each trimmed item to UpperText. DateFromIso checks the dash
 * layout itself and leaves the day's validity to ParseAdifDate.
 */
#include "query/FilterText.h"

#include "log/AdifDateTime.h"
#include "text/AsciiCase.h"
#include "text/Blanks.h"
#include "text/PrintableText.h"

#include <stdexcept>

std::vector<std::string> UpperList(std::string_view commaSeparated) {
    std::vector<std::string> items;
    for (std::size_t start = 0;;) {
        const std::size_t comma = commaSeparated.find(',', start);
        // When no comma is left, comma is npos and comma - start wraps to a huge count, which
        // substr clamps to the rest of the text. Example: "20m, 40M" gives "20m", then " 40M"
        // trimmed to "40M".
        const std::string_view item = TrimBlanks(commaSeparated.substr(start, comma - start));
        if (!item.empty())
            items.push_back(UpperText(item));
        if (comma == std::string_view::npos)
            return items;
        start = comma + 1;
    }
}

std::string UpperText(std::string_view text) {
    std::string upper(text);
    for (char& c : upper)
        c = AsciiUpper(c);
    return upper;
}

std::uint32_t DateFromIso(std::string_view text) {
    // Example: "2024-03-09" has 10 characters with dashes at 4 and 7, so the reader gets
    // "20240309"; "2024-3-9" fails the length check and gives 0.
    const bool dashes = text.size() == 10 && text[4] == '-' && text[7] == '-';
    // The ADIF reader checks the day itself: the same days are valid in a log and here.
    const std::uint32_t date =
        dashes ? ParseAdifDate(std::string(text.substr(0, 4)) + std::string(text.substr(5, 2)) +
                               std::string(text.substr(8, 2)))
               : 0;
    // A wrong layout and a day that ParseAdifDate answers with 0 both end in this one exception.
    if (date == 0)
        throw std::invalid_argument("Not a date in the form YYYY-MM-DD: \"" +
                                    PrintableText(text) + "\"");
    return date;
}
