import { bingTiles } from './bing-tiles.js';
import { googleTiles } from './google-tiles.js';
import { SERVICE_TABLE } from './service-table.js';
import { templateTiles } from './tile-url.js';

const OSM = {
    tileUrl: templateTiles('https://tile.openstreetmap.org/{z}/{x}/{y}.png'),
    attribution: '© OpenStreetMap contributors',
    maxZoom: 19,
};

// A keyed service whose tiles need nothing but the key in a fixed address.
function keyedTemplate(template, attribution, maxZoom) {
    return async (key) => {
        const k = encodeURIComponent(key);
        return { tileUrl: templateTiles(template.replace('{key}', () => k)), attribution, maxZoom };
    };
}

// How each service's base map is made, by display name. tiles: (key, fetchJson) => Promise of
// {tileUrl, attribution, maxZoom}; mapkit: the provider's own library draws the base map.
const BASE_MAPS = {
    OpenLayers: { tiles: async () => OSM },
    Leaflet: { tiles: async () => OSM },
    Google: { tiles: googleTiles },
    Here: {
        tiles: keyedTemplate('https://maps.hereapi.com/v3/base/mc/{z}/{x}/{y}/png8?apiKey={key}&size=256', '© HERE', 20),
    },
    Azure: {
        tiles: keyedTemplate('https://atlas.microsoft.com/map/tile?api-version=2.0&tilesetId=microsoft.base.road' +
            '&zoom={z}&x={x}&y={y}&tileSize=256&subscription-key={key}', '© Microsoft, © TomTom', 22),
    },
    Bing: { tiles: bingTiles },
    TomTom: {
        tiles: keyedTemplate('https://api.tomtom.com/map/1/tile/basic/main/{z}/{x}/{y}.png?key={key}', '© TomTom', 22),
    },
    'Map Box': {
        tiles: keyedTemplate('https://api.mapbox.com/styles/v1/mapbox/streets-v12/tiles/256/{z}/{x}/{y}?access_token={key}',
            '© Mapbox © OpenStreetMap contributors', 22),
    },
    'Map Kit': { mapkit: true },
};

// The services by their display names: the program's one service table (name, engine, whether
// a key is needed, every host the service's requests go to, a leading dot matching any
// subdomain), which the C++ side's request policy reads too, with how the base map is made.
export const SERVICES = Object.fromEntries(SERVICE_TABLE.map((service) =>
    [service.name, { ...service, ...BASE_MAPS[service.name] }]));

export function serviceNamed(name) {
    return Object.prototype.hasOwnProperty.call(SERVICES, name) ? SERVICES[name] : null;
}
