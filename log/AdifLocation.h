#pragma once

#include <string_view>

// Reads an ADIF LAT or LON value, "XDDD MM.MMM": N or S for a latitude, E or W for a longitude
// (any case), three digits of degrees, one blank, two digits of minutes below 60, a point and
// three decimals. South and west are negative; 90 and 180 degrees only with zero minutes.
// Answers false, leaving `degrees` alone, for anything else.
bool ParseAdifLocation(std::string_view text, bool latitude, double& degrees);
