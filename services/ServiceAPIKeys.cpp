#include "services/ServiceAPIKeys.h"

ServiceAPIKeys::ServiceAPIKeys() {
    ServiceNames.insert({MapService::Here, "Here"});
    ServiceNames.insert({MapService::AzureMaps, "Azure"});
    ServiceNames.insert({MapService::BingMaps, "Bing"});
    ServiceNames.insert({MapService::GoogleMaps, "Google"});
    ServiceNames.insert({MapService::Leaflet, "Leaflet"});
    ServiceNames.insert({MapService::MapBox, "Map Box"});
    ServiceNames.insert({MapService::MapKit, "Map Kit"});
    ServiceNames.insert({MapService::OpenLayers, "OpenLayers"});
    ServiceNames.insert({MapService::TomTom, "TomTom"});
    for (int v = 0; v < static_cast<int>(ServiceNames.size()); ++v) {
        const auto service = static_cast<MapService>(v);
        ServicesByName.insert({ServiceNames[service], service});
    }
}

ServiceAPIKeys::~ServiceAPIKeys() = default;

int ServiceAPIKeys::Count() const {
    return static_cast<int>(ServiceNames.size());
}

std::string ServiceAPIKeys::GetServiceName(MapService service) const {
    const auto it = ServiceNames.find(service);
    return it == ServiceNames.end() ? std::string() : it->second;
}

MapService ServiceAPIKeys::GetService(std::string name) const {
    auto it = ServicesByName.find(name);
    if (it == ServicesByName.end())
        it = ServicesByName.find("OpenLayers");
    return it->second;
}
