#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// The nine map services, numbered as the key file's lines and the combo box's items are.
enum class MapService : std::uint8_t {
    GoogleMaps,
    Here,
    AzureMaps,
    BingMaps,
    TomTom,
    MapBox,
    OpenLayers,
    MapKit,
    Leaflet
};

// One line of the service table (services/services.json): the name users see, whether the
// service needs a key, and the hosts its map may reach (".example.com" allows subdomains).
struct ServiceInfo {
    std::string Name;
    bool NeedsKey;
    std::vector<std::string> Hosts;
};

// Every service, in MapService order.
const std::vector<ServiceInfo>& ServiceTable();

// The fixed catalogue between service numbers and the names users see.
class ServiceAPIKeys {
public:
    ServiceAPIKeys();
    virtual ~ServiceAPIKeys();

    int Count() const;
    std::string GetServiceName(MapService service) const;
    // Exact, case-sensitive lookup; an unknown name gives OpenLayers.
    MapService GetService(std::string name) const;

private:
    std::map<MapService, std::string> ServiceNames;
    std::map<std::string, MapService> ServicesByName;
};
