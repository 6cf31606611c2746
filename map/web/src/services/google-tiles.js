import { templateTiles } from './tile-url.js';

// Google Map Tiles API: a session is created first, then 2D tiles carry the session and the key.
export async function googleTiles(key, fetchJson) {
    const k = encodeURIComponent(key);
    const answer = await fetchJson(`https://tile.googleapis.com/v1/createSession?key=${k}`, {
        method: 'POST',
        headers: { 'Content-Type': 'application/json' },
        body: JSON.stringify({ mapType: 'roadmap', language: 'en-US', region: 'US' }),
    });
    if (typeof answer.session !== 'string' || !answer.session) throw new Error('Google answered without a session');
    const session = encodeURIComponent(answer.session);
    return {
        tileUrl: templateTiles(`https://tile.googleapis.com/v1/2dtiles/{z}/{x}/{y}?session=${session}&key=${k}`),
        attribution: 'Map data © Google',
        maxZoom: 22,
    };
}
