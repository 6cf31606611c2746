#pragma once

#include "map/MapModel.h"

#include <cstddef>

// Walks the map's lines and markers together, in the order they were added: a contact's line
// before its marker, the home point before both.
template <typename OnLine, typename OnMarker>
void ForEachInAddedOrder(const MapModel& map, OnLine&& onLine, OnMarker&& onMarker) {
    const auto& lines = map.Polylines();
    const auto& markers = map.Markers();
    std::size_t l = 0, m = 0;
    while (l < lines.size() || m < markers.size()) {
        if (m == markers.size() || (l < lines.size() && lines[l].Sequence < markers[m].Sequence))
            onLine(lines[l++]);
        else
            onMarker(markers[m++]);
    }
}
