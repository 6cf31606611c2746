import { tableHostsOf } from './service-table.js';
import { isHostOf, quadkey } from './tile-url.js';

const BING_HOSTS = tableHostsOf('Bing');

// Bing Maps: the imagery metadata call answers the current tile address template, with
// {subdomain}, {quadkey} and {culture} to fill in.
export async function bingTiles(key, fetchJson) {
    const answer = await fetchJson('https://dev.virtualearth.net/REST/v1/Imagery/Metadata/RoadOnDemand' +
        `?output=json&uriScheme=https&include=ImageryProviders&key=${encodeURIComponent(key)}`);
    const resource = answer?.resourceSets?.[0]?.resources?.[0];
    const template = resource?.imageUrl;
    // The address comes from the network: tiles go only to Bing's own hosts.
    if (typeof template !== 'string' || !isHostOf(template, BING_HOSTS)) throw new Error('Bing answered no usable tile address');
    const subdomains = (Array.isArray(resource.imageUrlSubdomains) ? resource.imageUrlSubdomains : [])
        .filter((s) => typeof s === 'string' && /^[a-z0-9-]+$/i.test(s));
    if (template.includes('{subdomain}') && !subdomains.length) throw new Error('Bing answered no subdomains');
    const maxZoom = Number.isInteger(resource.zoomMax) ? resource.zoomMax : 21;
    return {
        tileUrl: ({ x, y, z }) => template
            .replace('{subdomain}', subdomains[(x + y) % subdomains.length])
            .replace('{quadkey}', quadkey(x, y, z))
            .replace('{culture}', 'en-US'),
        attribution: '© Microsoft',
        maxZoom,
    };
}
