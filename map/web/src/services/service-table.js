// The program's one table of map services (services/services.json at the top of the
// repository), shared with the C++ side: names in the key file's order, whether a key is
// needed, the engine, and the hosts each service may reach.
import TABLE from '../../../../services/services.json' with { type: 'json' };

export const SERVICE_TABLE = TABLE.services;

export function tableHostsOf(name) {
    const service = SERVICE_TABLE.find((entry) => entry.name === name);
    return service ? service.hosts : [];
}
