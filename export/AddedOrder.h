#pragma once

#include "map/MapModel.h"

#include <array>
#include <cstddef>
#include <cstdint>

// Walks every layer's lines and markers together, in the order they were added: a contact's
// line before its marker, the home point before both, whatever layers they are on. Hidden ones
// are passed over: an export holds what the map shows.
template <typename OnLine, typename OnMarker>
void ForEachInAddedOrder(const MapModel& map, OnLine&& onLine, OnMarker&& onMarker) {
    std::array<std::size_t, kMapLayerCount> nextLine{}, nextMarker{};
    for (;;) {
        // Each layer adds in order, so the oldest element left heads one of its lists.
        std::size_t layer = kMapLayerCount;
        bool isLine = false;
        std::uint64_t oldest = 0;
        for (std::size_t i = 0; i < kMapLayerCount; ++i) {
            const auto& lines = map.Polylines(MapLayerAt(i));
            const auto& markers = map.Markers(MapLayerAt(i));
            const auto take = [&](std::uint64_t sequence, bool line) {
                if (layer == kMapLayerCount || sequence < oldest) {
                    layer = i;
                    isLine = line;
                    oldest = sequence;
                }
            };
            if (nextLine[i] < lines.size())
                take(lines[nextLine[i]].Sequence, true);
            if (nextMarker[i] < markers.size())
                take(markers[nextMarker[i]].Sequence, false);
        }
        if (layer == kMapLayerCount)
            return;
        if (isLine) {
            const MapPolyline& line = map.Polylines(MapLayerAt(layer))[nextLine[layer]++];
            if (!line.Hidden)
                onLine(line);
        } else {
            const MapMarker& marker = map.Markers(MapLayerAt(layer))[nextMarker[layer]++];
            if (!marker.Hidden)
                onMarker(marker);
        }
    }
}
