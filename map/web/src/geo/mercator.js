// Web Mercator on the unit square: x = 0 at 180° W, 1 at 180° E; y = 0 at the north edge
// (85.0511° N), 1 at the south edge. Both engines draw this projection, so a view is fully
// described by the world's size in pixels and the container pixel of the square's origin.

export const TILE_SIZE = 256;
export const MAX_LATITUDE = 85.0511287798;

const DEG = Math.PI / 180;

export function worldSize(zoom) {
    return TILE_SIZE * Math.pow(2, zoom);
}

export function mercatorX(lon) {
    return (lon + 180) / 360;
}

export function mercatorY(lat) {
    const clamped = Math.max(-MAX_LATITUDE, Math.min(MAX_LATITUDE, lat));
    const sin = Math.sin(clamped * DEG);
    return 0.5 - Math.log((1 + sin) / (1 - sin)) / (4 * Math.PI);
}

export function longitudeOf(x) {
    return x * 360 - 180;
}

// Beyond the square's edges this still answers (up to ±90°), as the engines do.
export function latitudeOf(y) {
    return (2 * Math.atan(Math.exp(Math.PI * (1 - 2 * y))) - Math.PI / 2) / DEG;
}

export function wrapLongitude(lon) {
    if (lon >= -180 && lon <= 180) return lon;
    return ((((lon + 180) % 360) + 360) % 360) - 180;
}

// The longitude equal to `lon` modulo 360 that lies within 180° of `from`: the short way.
// Not a number when either is not finite.
export function nearestLongitude(from, lon) {
    const east = lon - from;
    if (!Number.isFinite(east)) return NaN;
    if (east > 180) return lon - 360 * Math.ceil((east - 180) / 360);
    if (east < -180) return lon + 360 * Math.ceil((-180 - east) / 360);
    return lon;
}

// A view: container pixel = unit coordinate * size - origin.
export function viewAt(centerLat, centerLon, zoom, width, height) {
    const size = worldSize(zoom);
    return {
        size,
        originX: mercatorX(centerLon) * size - width / 2,
        originY: mercatorY(centerLat) * size - height / 2,
        width,
        height,
    };
}

export function projectInView(view, lat, lon) {
    return {
        x: mercatorX(lon) * view.size - view.originX,
        y: mercatorY(lat) * view.size - view.originY,
    };
}

export function unprojectInView(view, x, y) {
    return {
        lat: latitudeOf((y + view.originY) / view.size),
        lon: longitudeOf((x + view.originX) / view.size),
    };
}

// The box to fit: when east < west it crosses the 180° meridian, and the short box runs
// from west eastwards past 180°.
export function shortBox({ north, south, east, west }) {
    return { north, south, west, east: east < west ? east + 360 : east };
}
