/*
 * Looks up a service's allowed hosts in the service table and checks a host against them.
 */
#include "map/ServiceHosts.h"

const std::vector<std::string>& ServiceHosts(MapService service) {
    const auto index = static_cast<std::size_t>(service);
    static const std::vector<std::string> none;
    // A service past the end of the table gets the empty list, so every host is refused for it.
    return index < ServiceTable().size() ? ServiceTable()[index].Hosts : none;
}

bool HostAllowedFor(MapService service, const std::string& host) {
    for (const std::string& allowed : ServiceHosts(service)) {
        // An entry starting with a dot matches only longer hosts ending in it: for ".b.c", "a.b.c"
        // passes but "b.c" and ".b.c" do not.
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
