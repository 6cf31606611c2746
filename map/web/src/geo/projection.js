import { latitudeOf, longitudeOf, mercatorX, mercatorY } from './mercator.js';

// A projection puts the globe on the unit square; a view is then a scale and a shift of that
// square, whatever the projection. Everything the page draws goes through one of these, so
// another projection is a new object here, not a new renderer.
//   project(lat, lon, out, at): writes the unit-square x, y to out[at], out[at + 1]
//   unproject(x, y): {lat, lon}
//   periodic: x repeats every 1 with longitude, so the world is drawn in copies side by side
//             and a line takes the short way across the 180° meridian
export const WebMercator = Object.freeze({
    id: 'web-mercator',
    periodic: true,
    project(lat, lon, out, at) {
        out[at] = mercatorX(lon);
        out[at + 1] = mercatorY(lat);
    },
    unproject(x, y) {
        return { lat: latitudeOf(y), lon: longitudeOf(x) };
    },
});
