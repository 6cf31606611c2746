import { feature, mesh } from 'topojson-client';
import { nearestLongitude } from '../geo/mercator.js';
import { WebMercator } from '../geo/projection.js';

// Natural Earth outlines as flat arrays of unit-square points of the projection, ready to be
// scaled into any view. world-atlas stitches shapes across the 180° meridian, so on a periodic
// projection each ring's longitudes are unwrapped to run continuously (Chukotka continues past
// 180° E, the view draws world copies) and a ring that goes once round the world (Antarctica) is
// closed along the world's bottom edge.

// {coords: Float64Array of x, y; starts: Uint32Array (one past the last is coords.length / 2);
//  boxes: Float64Array of minX, minY, maxX, maxY per path; closed}
function flatten(paths, closed, projection) {
    const point = new Float64Array(2);
    let total = 0;
    for (const path of paths) total += path.length + 2;
    const coords = new Float64Array(total * 2);
    const starts = new Uint32Array(paths.length + 1);
    const boxes = new Float64Array(paths.length * 4);
    let n = 0;
    paths.forEach((path, index) => {
        starts[index] = n;
        let minX = Infinity;
        let minY = Infinity;
        let maxX = -Infinity;
        let maxY = -Infinity;
        let lon = path[0][0];
        const put = (x, y) => {
            coords[n * 2] = x;
            coords[n * 2 + 1] = y;
            n++;
            minX = Math.min(minX, x);
            maxX = Math.max(maxX, x);
            minY = Math.min(minY, y);
            maxY = Math.max(maxY, y);
        };
        let southernmost = 90;
        for (const [pointLon, lat] of path) {
            lon = projection.periodic ? nearestLongitude(lon, pointLon) : pointLon;
            southernmost = Math.min(southernmost, lat);
            projection.project(lat, lon, point, 0);
            put(point[0], point[1]);
        }
        const wound = Math.round((lon - path[0][0]) / 360);
        if (closed && wound !== 0) {
            // Round the pole: down to the edge nearest it, back along the edge, up to the start.
            const edge = southernmost < 0 ? 1 : 0;
            projection.project(0, path[0][0], point, 0);
            put(coords[(n - 1) * 2], edge);
            put(point[0], edge);
        }
        boxes.set([minX, minY, maxX, maxY], index * 4);
    });
    starts[paths.length] = n;
    return { coords: coords.subarray(0, n * 2), starts, boxes, closed };
}

function rings(geometry) {
    const out = [];
    const polygons = geometry.type === 'Polygon' ? [geometry.coordinates] : geometry.type === 'MultiPolygon' ? geometry.coordinates : [];
    for (const polygon of polygons) for (const ring of polygon) if (ring.length > 2) out.push(ring);
    return out;
}

// land: world-atlas land topology; countries: world-atlas countries topology.
export function atlasShapes(land, countries, projection = WebMercator) {
    const landFeature = feature(land, land.objects.land);
    const geometries = landFeature.type === 'FeatureCollection' ? landFeature.features.map((f) => f.geometry) : [landFeature.geometry];
    const borders = mesh(countries, countries.objects.countries, (a, b) => a !== b);
    return {
        land: flatten(geometries.flatMap(rings), true, projection),
        borders: flatten(borders.coordinates.filter((line) => line.length > 1), false, projection),
    };
}
