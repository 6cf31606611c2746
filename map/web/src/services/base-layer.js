import { startMapKit } from './mapkit-base.js';
import { serviceNamed } from './services.js';

const REQUEST_TIMEOUT_MS = 15000;

// fetch for the services' REST calls: JSON or an error, never a hang.
async function fetchJson(url, init = {}) {
    const abort = new AbortController();
    const timer = setTimeout(() => abort.abort(), REQUEST_TIMEOUT_MS);
    try {
        const response = await fetch(url, { ...init, signal: abort.signal, credentials: 'omit', referrerPolicy: 'no-referrer' });
        if (!response.ok) throw new Error(`HTTP ${response.status}`);
        return await response.json();
    } finally {
        clearTimeout(timer);
    }
}

// Puts the service's base map on the engine. The offline map stays under it throughout, so a
// missing key, a refused key or no network only changes the notice: "<name> needs an API key"
// with the key file to put it in (and no request at all), or "<name> tiles unavailable".
export function startBaseLayer({ name, key, keyFile, engine, showNotice }) {
    const service = serviceNamed(name);
    const unavailable = () => showNotice(`${name} tiles unavailable: showing the offline map`);
    if (!service) {
        showNotice(`Unknown map service "${name}": showing the offline map`);
        return;
    }
    if (service.needsKey && !(typeof key === 'string' && key.trim())) {
        const where = keyFile ? ` in ${keyFile}` : '';
        showNotice(`${name} needs an API key${where}: showing the offline map`);
        return;
    }
    const trimmedKey = typeof key === 'string' ? key.trim() : '';
    if (service.mapkit) {
        startMapKit({ key: trimmedKey, engine, onFailure: unavailable, timeoutMs: REQUEST_TIMEOUT_MS });
        return;
    }
    service.tiles(trimmedKey, fetchJson).then((source) => {
        if (!engine.destroyed) engine.addTiles(source).onError(unavailable);
    }).catch((error) => {
        console.error(`${name}:`, error);
        if (!engine.destroyed) unavailable();
    });
}
