#pragma once

#include "geo/Maidenhead.h"

#include <string_view>

// Where a VUCC_GRIDS contact is: the mean of the centres of its 2 or 4 four-character squares,
// written with commas between them (blanks around the commas allowed, any case). The squares
// must be different neighbours, as for a station on the line or the corner between them; across
// the 180° meridian the mean lies where they meet, its longitude within -180 (included) and 180.
// Answers false, leaving `centre` alone, for anything else.
bool VuccPosition(std::string_view vuccGrids, LatLon& centre);
