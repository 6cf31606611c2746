#include "map/ServiceHosts.h"

#include <array>

namespace {
const std::vector<std::string> kOpenStreetMap = {"tile.openstreetmap.org"};
} // namespace

const std::vector<std::string>& ServiceHosts(MapService service) {
    static const std::array<std::vector<std::string>, 9> hosts = {{
        {"tile.googleapis.com"},                                        // Google
        {"maps.hereapi.com"},                                           // Here
        {"atlas.microsoft.com"},                                        // Azure
        {"dev.virtualearth.net", ".tiles.virtualearth.net"},            // Bing
        {"api.tomtom.com"},                                             // TomTom
        {"api.mapbox.com"},                                             // Map Box
        kOpenStreetMap,                                                 // OpenLayers
        {"cdn.apple-mapkit.com", ".apple-mapkit.com", ".ls.apple.com"}, // Map Kit
        kOpenStreetMap,                                                 // Leaflet
    }};
    const auto index = static_cast<std::size_t>(service);
    static const std::vector<std::string> none;
    return index < hosts.size() ? hosts[index] : none;
}

bool HostAllowedFor(MapService service, const std::string& host) {
    for (const std::string& allowed : ServiceHosts(service)) {
        if (allowed.front() == '.') {
            if (host.size() > allowed.size() &&
                host.compare(host.size() - allowed.size(), allowed.size(), allowed) == 0)
                return true;
        } else if (host == allowed) {
            return true;
        }
    }
    return false;
}
