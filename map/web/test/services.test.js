import assert from 'node:assert/strict';
import { test } from 'node:test';
import TABLE from '../../../services/services.json' with { type: 'json' };
import { MAPKIT_SCRIPT } from '../src/services/mapkit-base.js';
import { SERVICES, serviceNamed } from '../src/services/services.js';
import { isHostOf, quadkey } from '../src/services/tile-url.js';

const KEY = 'k&y/1=2';
const ENCODED = encodeURIComponent(KEY);

// Answers the REST calls as the providers document them, and records every address asked for.
function fakeNetwork(answers) {
    const asked = [];
    const fetchJson = async (url, init = {}) => {
        asked.push({ url, init });
        const host = new URL(url).hostname;
        if (!(host in answers)) throw new Error(`no network for ${host}`);
        return answers[host];
    };
    return { asked, fetchJson };
}

const ANSWERS = {
    'tile.googleapis.com': { session: 'S-1', expiry: '1700000000', tileWidth: 256, tileHeight: 256, imageFormat: 'png' },
    'dev.virtualearth.net': {
        resourceSets: [{ resources: [{
            imageUrl: 'https://{subdomain}.ssl.ak.dynamic.tiles.virtualearth.net/comp/ch/{quadkey}?mkt={culture}&it=G,L',
            imageUrlSubdomains: ['t0', 't1', 't2', 't3'],
            zoomMax: 21,
        }] }],
    },
};

test('the nine services are known by their display names, each on the engine it runs on', () => {
    assert.deepEqual(Object.keys(SERVICES).sort(),
        ['Azure', 'Bing', 'Google', 'Here', 'Leaflet', 'Map Box', 'Map Kit', 'OpenLayers', 'TomTom']);
    assert.equal(serviceNamed('OpenLayers').engine, 'openlayers');
    for (const name of Object.keys(SERVICES).filter((n) => n !== 'OpenLayers')) assert.equal(SERVICES[name].engine, 'leaflet');
    assert.equal(serviceNamed('toString'), null);
    assert.equal(serviceNamed('Bogus'), null);
});

test('the services are those of the shared table, in its order, each with a way to make its base map', () => {
    assert.deepEqual(Object.keys(SERVICES), TABLE.services.map((service) => service.name));
    for (const entry of TABLE.services) {
        const service = SERVICES[entry.name];
        assert.deepEqual([service.needsKey, service.engine, service.hosts], [entry.needsKey, entry.engine, entry.hosts]);
        assert.ok(typeof service.tiles === 'function' || service.mapkit === true, entry.name);
    }
    // Map Kit's own library comes from a host that the table (and so the C++ request policy) allows.
    assert.ok(isHostOf(MAPKIT_SCRIPT, SERVICES['Map Kit'].hosts));
});

test('every address a service builds, REST call or tile, goes to its own hosts with the key as documented', async () => {
    const keyParameter = {
        Google: 'key', Here: 'apiKey', Azure: 'subscription-key', TomTom: 'key', 'Map Box': 'access_token',
    };
    for (const [name, service] of Object.entries(SERVICES)) {
        if (service.mapkit) continue;
        const { asked, fetchJson } = fakeNetwork(ANSWERS);
        const source = await service.tiles(KEY, fetchJson);
        const tiles = [source.tileUrl({ x: 1, y: 2, z: 3 }), source.tileUrl({ x: 0, y: 0, z: 0 })];
        for (const url of [...asked.map((a) => a.url), ...tiles]) {
            assert.ok(isHostOf(url, service.hosts), `${name}: ${url}`);
            if (!service.needsKey) assert.ok(!url.includes(ENCODED), `${name} must not carry a key: ${url}`);
        }
        if (keyParameter[name]) assert.equal(new URL(tiles[0]).searchParams.get(keyParameter[name]), KEY, name);
        assert.ok(!tiles[0].includes('{'), `${name}: ${tiles[0]}`);
    }
});

test('Google tiles use the session created with a POST of the map options', async () => {
    const { asked, fetchJson } = fakeNetwork(ANSWERS);
    const source = await SERVICES.Google.tiles(KEY, fetchJson);
    assert.equal(asked.length, 1);
    assert.equal(asked[0].url, `https://tile.googleapis.com/v1/createSession?key=${ENCODED}`);
    assert.equal(asked[0].init.method, 'POST');
    assert.deepEqual(JSON.parse(asked[0].init.body), { mapType: 'roadmap', language: 'en-US', region: 'US' });
    assert.equal(source.tileUrl({ x: 5, y: 6, z: 4 }), `https://tile.googleapis.com/v1/2dtiles/4/5/6?session=S-1&key=${ENCODED}`);
    await assert.rejects(SERVICES.Google.tiles(KEY, fakeNetwork({ 'tile.googleapis.com': { error: 'denied' } }).fetchJson));
});

test('Bing tiles fill the metadata template with subdomain, quadkey and culture', async () => {
    const { asked, fetchJson } = fakeNetwork(ANSWERS);
    const source = await SERVICES.Bing.tiles(KEY, fetchJson);
    const rest = new URL(asked[0].url);
    assert.equal(rest.pathname, '/REST/v1/Imagery/Metadata/RoadOnDemand');
    assert.equal(rest.searchParams.get('uriScheme'), 'https');
    assert.equal(rest.searchParams.get('key'), KEY);
    assert.equal(source.tileUrl({ x: 3, y: 5, z: 3 }), 'https://t0.ssl.ak.dynamic.tiles.virtualearth.net/comp/ch/213?mkt=en-US&it=G,L');
});

test('a Bing answer pointing elsewhere is refused', async () => {
    for (const imageUrl of ['https://evil.example/{quadkey}', 'http://t0.tiles.virtualearth.net/{quadkey}', 'https://virtualearth.net.evil/{quadkey}']) {
        const answers = { 'dev.virtualearth.net': { resourceSets: [{ resources: [{ imageUrl, imageUrlSubdomains: ['t0'] }] }] } };
        await assert.rejects(SERVICES.Bing.tiles(KEY, fakeNetwork(answers).fetchJson), imageUrl);
    }
});

test('quadkeys interleave the tile bits, one digit per level', () => {
    assert.equal(quadkey(0, 0, 0), '');
    assert.equal(quadkey(1, 0, 1), '1');
    assert.equal(quadkey(0, 1, 1), '2');
    assert.equal(quadkey(3, 5, 3), '213');
    assert.equal(quadkey(35210, 21493, 16), '1202102332221212');
});
