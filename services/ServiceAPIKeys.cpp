/*
 * Maps map services to their names and back, using the entries of ServiceTable.inc. An entry's
 * position in the table is its MapService value, so the enum and the table must list the services
 * in the same order.
 */
#include "services/ServiceAPIKeys.h"

const std::vector<ServiceInfo>& ServiceTable() {
    // A function-local static, built once on the first call and shared by every later caller.
    static const std::vector<ServiceInfo> table = {
#include "services/ServiceTable.inc"
    };
    return table;
}

ServiceAPIKeys::ServiceAPIKeys() {
    const std::vector<ServiceInfo>& table = ServiceTable();
    for (std::size_t i = 0; i < table.size(); ++i) {
        const auto service = static_cast<MapService>(i);
        // insert leaves an existing entry untouched, so a name listed twice maps back to its first
        // service.
        ServiceNames.insert({service, table[i].Name});
        ServicesByName.insert({table[i].Name, service});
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
