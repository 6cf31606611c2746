#pragma once

#include "log/ContactTable.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Which contacts of a table a question is about: every condition that is set must hold.
// An empty list or a zero date means "any".
struct ContactFilter {
    std::vector<std::string> Bands; // upper case as the table holds them ("20M")
    // MODE or SUBMODE names (upper case), or the groups PHONE (SSB, AM, FM, DIGITALVOICE), CW
    // and DATA (every other mode), which hold a contact by its MODE.
    std::vector<std::string> Modes;
    std::uint32_t From = 0, To = 0; // YYYYMMDD, both inclusive, on QSO_DATE
    std::string CallText;           // upper case; calls that contain it
    bool ConfirmedOnly = false;     // QSL_RCVD or LOTW_QSL_RCVD is Y
    std::vector<PlacedBy> Sources;  // how the contact was placed
    // Nothing passes: every choice of a list cleared, which an empty list (any) cannot say.
    bool PassesNothing = false;

    bool Empty() const;
    bool Matches(const ContactTable& table, ContactTable::Row row) const;
};

// Whether a contact is confirmed: QSL_RCVD or LOTW_QSL_RCVD is Y.
bool IsConfirmed(const ContactTable& table, ContactTable::Row row);

// The group a MODE belongs to: "PHONE", "CW" or "DATA"; "" for an empty MODE, which is in none.
const char* ModeGroup(std::string_view mode);
