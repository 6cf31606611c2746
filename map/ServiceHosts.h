#pragma once

#include "services/ServiceAPIKeys.h"

#include <string>
#include <vector>

// The hosts a service's map may reach. A host listed as ".example.com" allows its subdomains.
const std::vector<std::string>& ServiceHosts(MapService service);

bool HostAllowedFor(MapService service, const std::string& host);
