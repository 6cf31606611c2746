#pragma once

#include "map/MapModel.h"

#include <cstdint>
#include <string>
#include <vector>

// CSS "#RRGGBB" of a 0x00BBGGRR colour: the one place where the byte order turns round.
std::string CssColor(std::uint32_t bgr);
// KML "aabbggrr" of a 0x00BBGGRR colour, opaque: KML keeps the model's byte order.
std::string KmlColor(std::uint32_t bgr);

// The JSON messages the page understands (an array of ops, applied in order; map/web/PROTOCOL.md).
// Element ops name their layer by its id; addLines and addMarkers carry their points as
// "coords32": base64 of little-endian float32 lat, lon pairs. Approximate positions (dashed lines,
// hollow markers, dashed legend samples) add fields only where there are any. Hidden elements
// stay on the page: a "mask" op names them by bit.
namespace MapMessage {

// The ops for changes taken from the model since the last message.
std::string FromChanges(const MapModel& model, const std::vector<MapChange>& changes);

// Everything in the model, for a freshly loaded page: init (with the layers, bottom first),
// every layer's elements and then its mask when any are hidden, legend, view, and one request for the zoom requests still waiting
// for an answer. `keyFilePath` is where the user
// puts keys, for the page to name when a service has none.
std::string Replay(const MapModel& model, const std::string& serviceName,
                   const std::string& keyFilePath = {});

// Hides or shows again the page's controls and notices, which have no place in a picture of
// the map.
std::string ExportMode(bool on);

} // namespace MapMessage
