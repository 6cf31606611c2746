import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { test } from 'node:test';
import { atlasShapes } from '../src/basemap/atlas-shapes.js';

const require = createRequire(import.meta.url);
const atlas = (name) => JSON.parse(readFileSync(require.resolve(`world-atlas/${name}`), 'utf8'));

function pathsOf({ coords, starts }) {
    const paths = [];
    for (let p = 0; p + 1 < starts.length; p++) {
        const points = [];
        for (let i = starts[p]; i < starts[p + 1]; i++) points.push([coords[i * 2], coords[i * 2 + 1]]);
        paths.push(points);
    }
    return paths;
}

test('outlines never jump across the world at the 180° meridian', () => {
    const { land, borders } = atlasShapes(atlas('land-110m.json'), atlas('countries-110m.json'));
    for (const shapes of [land, borders]) {
        for (const path of pathsOf(shapes)) {
            for (let i = 1; i < path.length; i++) {
                const alongEdge = path[i][1] === path[i - 1][1] && (path[i][1] === 0 || path[i][1] === 1);
                assert.ok(alongEdge || Math.abs(path[i][0] - path[i - 1][0]) < 0.5);
            }
        }
    }
});

test('Antarctica goes round the world and is closed along the bottom edge', () => {
    const { land } = atlasShapes(atlas('land-110m.json'), atlas('countries-110m.json'));
    const wide = pathsOf(land).filter((path) => {
        const xs = path.map(([x]) => x);
        return Math.max(...xs) - Math.min(...xs) > 0.99;
    });
    assert.equal(wide.length, 1);
    const tail = wide[0].slice(-2);
    assert.deepEqual(tail.map(([, y]) => y), [1, 1]);
    // Chukotka and Fiji run on past the 180° meridian instead of wrapping to the far side.
    assert.ok(pathsOf(land).filter((path) => path !== wide[0]).some((path) => path.some(([x]) => x > 1.001 || x < -0.001)));
});

test('every path has a box holding all its points', () => {
    const { land } = atlasShapes(atlas('land-110m.json'), atlas('countries-110m.json'));
    pathsOf(land).forEach((path, p) => {
        const [minX, minY, maxX, maxY] = land.boxes.subarray(p * 4, p * 4 + 4);
        for (const [x, y] of path) assert.ok(x >= minX && x <= maxX && y >= minY && y <= maxY);
    });
});
