#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>

// The map's layers, drawn bottom to top in this order; each holds its own lines and markers.
// The page knows a layer by its id and learns the order from the model, so a new layer is one
// entry in the enum and its id in the table, in the same place.
enum class MapLayer : std::uint8_t { Contacts, Dx, Home };

inline constexpr const char* kMapLayerIds[] = {"contacts", "dx", "home"};
inline constexpr std::size_t kMapLayerCount = std::size(kMapLayerIds);

inline constexpr const char* MapLayerId(MapLayer layer) {
    return kMapLayerIds[static_cast<std::size_t>(layer)];
}

inline constexpr MapLayer MapLayerAt(std::size_t index) {
    return static_cast<MapLayer>(index);
}
