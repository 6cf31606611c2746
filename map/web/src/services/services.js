import { bingTiles, BING_TILE_HOSTS } from './bing-tiles.js';
import { googleTiles } from './google-tiles.js';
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

// The nine services by their display names. engine: which library draws the map; tiles:
// (key, fetchJson) => Promise of {tileUrl, attribution, maxZoom}; mapkit: the provider's own
// library draws the base map; hosts: every host the service's requests go to (a leading dot
// matches any subdomain).
export const SERVICES = {
    OpenLayers: { engine: 'openlayers', needsKey: false, tiles: async () => OSM, hosts: ['tile.openstreetmap.org'] },
    Leaflet: { engine: 'leaflet', needsKey: false, tiles: async () => OSM, hosts: ['tile.openstreetmap.org'] },
    Google: { engine: 'leaflet', needsKey: true, tiles: googleTiles, hosts: ['tile.googleapis.com'] },
    Here: {
        engine: 'leaflet',
        needsKey: true,
        tiles: keyedTemplate('https://maps.hereapi.com/v3/base/mc/{z}/{x}/{y}/png8?apiKey={key}&size=256', '© HERE', 20),
        hosts: ['maps.hereapi.com'],
    },
    Azure: {
        engine: 'leaflet',
        needsKey: true,
        tiles: keyedTemplate('https://atlas.microsoft.com/map/tile?api-version=2.0&tilesetId=microsoft.base.road' +
            '&zoom={z}&x={x}&y={y}&tileSize=256&subscription-key={key}', '© Microsoft, © TomTom', 22),
        hosts: ['atlas.microsoft.com'],
    },
    Bing: { engine: 'leaflet', needsKey: true, tiles: bingTiles, hosts: ['dev.virtualearth.net', ...BING_TILE_HOSTS] },
    TomTom: {
        engine: 'leaflet',
        needsKey: true,
        tiles: keyedTemplate('https://api.tomtom.com/map/1/tile/basic/main/{z}/{x}/{y}.png?key={key}', '© TomTom', 22),
        hosts: ['api.tomtom.com'],
    },
    'Map Box': {
        engine: 'leaflet',
        needsKey: true,
        tiles: keyedTemplate('https://api.mapbox.com/styles/v1/mapbox/streets-v12/tiles/256/{z}/{x}/{y}?access_token={key}',
            '© Mapbox © OpenStreetMap contributors', 22),
        hosts: ['api.mapbox.com'],
    },
    'Map Kit': { engine: 'leaflet', needsKey: true, mapkit: true, hosts: ['.apple-mapkit.com'] },
};

export function serviceNamed(name) {
    return Object.prototype.hasOwnProperty.call(SERVICES, name) ? SERVICES[name] : null;
}
