import assert from 'node:assert/strict';
import { test } from 'node:test';
import { mercatorX, mercatorY, viewAt } from '../src/geo/mercator.js';
import { ElementStore } from '../src/overlay/element-store.js';
import { DASH_OFF, DASH_ON, clipSegment, drawDashedThinLine, drawThinLine, drawWideLine } from '../src/overlay/line-raster.js';
import { MarkerGrid } from '../src/overlay/marker-grid.js';
import { MarkerSprite } from '../src/overlay/marker-sprite.js';
import { OverlayRenderer } from '../src/overlay/overlay-renderer.js';
import { packCssColor } from '../src/overlay/palette.js';
import { PixelSet } from '../src/overlay/pixel-set.js';

function target(width, height) {
    return { pixels: new Uint32Array(width * height), width, height };
}

function painted(t) {
    const points = [];
    for (let i = 0; i < t.pixels.length; i++) if (t.pixels[i]) points.push([i % t.width, Math.floor(i / t.width)]);
    return points;
}

// A seeded generator, so a failure can be replayed.
function random(seed) {
    let s = seed >>> 0;
    return () => ((s = (Math.imul(s, 1664525) + 1013904223) >>> 0) / 2 ** 32);
}

test('colours are packed for ImageData, anything unreadable becomes black', () => {
    assert.equal(packCssColor('#008080'), 0xff808000);
    assert.equal(packCssColor('#FF0000'), 0xff0000ff);
    for (const bad of ['red', '#12345', '', null, 'url(x)']) assert.equal(packCssColor(bad), 0xff000000);
});

test('a Bresenham line covers both ends and one pixel per step of its long axis', () => {
    for (const [x0, y0, x1, y1] of [[1, 1, 8, 4], [8, 4, 1, 1], [2, 9, 3, 0], [5, 5, 5, 5], [0, 0, 9, 9]]) {
        const t = target(10, 10);
        drawThinLine(t.pixels, 10, x0, y0, x1, y1, 7);
        const points = painted(t);
        assert.equal(points.length, Math.max(Math.abs(x1 - x0), Math.abs(y1 - y0)) + 1);
        assert.ok(t.pixels[y0 * 10 + x0] && t.pixels[y1 * 10 + x1]);
    }
});

// The pixels of a line along its long axis, as a string of 1 (painted) and 0 (left), from the
// lower coordinate up.
function strand(t, alongX, fixed, from, to) {
    let text = '';
    for (let c = from; c <= to; c++) text += t.pixels[alongX ? fixed * t.width + c : c * t.width + fixed] ? '1' : '0';
    return text;
}

test('a dashed line paints the solid one\'s pixels in dashes tied to the map, a solid one leaves no gap', () => {
    const period = DASH_ON + DASH_OFF;
    const rows = [
        // x0, y0, x1, y1, phase x, phase y
        [2, 10, 60, 10, 0, 0],
        [60, 10, 2, 10, 0, 0], // the same line drawn the other way
        [2, 10, 60, 10, 3, 0],
        [5, 3, 61, 40, -11, 5], // steep lines dash along x, flat ones along y
        [30, 2, 11, 58, 4, -9],
        [7, 7, 47, 47, 1, 2],
    ];
    for (const [x0, y0, x1, y1, px, py] of rows) {
        const name = `${x0},${y0} to ${x1},${y1} at ${px},${py}`;
        const solid = target(64, 64);
        drawThinLine(solid.pixels, 64, x0, y0, x1, y1, 9);
        const dashed = target(64, 64);
        drawDashedThinLine(dashed.pixels, 64, x0, y0, x1, y1, 9, { x: px, y: py });
        const alongX = Math.abs(x1 - x0) >= Math.abs(y1 - y0);
        const phase = alongX ? px : py;
        let gaps = 0;
        for (let i = 0; i < solid.pixels.length; i++) {
            assert.ok(!dashed.pixels[i] || solid.pixels[i], `${name}: off the line at ${i}`);
            if (!solid.pixels[i]) continue;
            const along = alongX ? i % 64 : Math.floor(i / 64);
            const on = (((along + phase) % period) + period) % period < DASH_ON;
            assert.equal(!!dashed.pixels[i], on, `${name}: pixel ${i}`);
            gaps += on ? 0 : 1;
        }
        assert.ok(gaps >= DASH_OFF * 5, `${name}: ${gaps} pixels left out`);
    }
    // Along the axis the pattern reads the same whichever end the line starts from.
    const pattern = (x0, x1) => {
        const t = target(64, 4);
        drawDashedThinLine(t.pixels, 64, x0, 1, x1, 1, 9, { x: 0, y: 0 });
        return strand(t, true, 1, 0, 20);
    };
    assert.equal(pattern(0, 20), '111100011110001111000');
    assert.equal(pattern(20, 0), pattern(0, 20));
    assert.equal(pattern(3, 20), '000100011110001111000');
});

test('the strands of a wide dashed line dash in step, and a solid one keeps every pixel', () => {
    const clip = new Float64Array(4);
    for (const dash of [null, { x: 2, y: 5 }]) {
        const t = target(64, 16);
        drawWideLine(t.pixels, 64, 16, 3, 6, 58, 9, 9, 3, clip, dash);
        const columns = new Map();
        for (const [x] of painted(t)) columns.set(x, (columns.get(x) ?? 0) + 1);
        for (let x = 3; x <= 58; x++) {
            const on = dash === null || (x + dash.x) % (DASH_ON + DASH_OFF) < DASH_ON;
            assert.equal(columns.get(x) ?? 0, on ? 3 : 0, `column ${x}, ${dash ? 'dashed' : 'solid'}`);
        }
    }
});

test('clipping keeps the part inside the box and rejects the rest', () => {
    const out = new Float64Array(4);
    assert.ok(clipSegment(-10, 5, 20, 5, 9, 9, out));
    assert.deepEqual([...out], [0, 5, 9, 5]);
    assert.ok(clipSegment(-5, -5, 15, 15, 9, 9, out));
    assert.deepEqual([...out], [0, 0, 9, 9]);
    assert.ok(!clipSegment(-5, 0, 0, -5, 9, 9, out)); // passes the corner outside
    assert.ok(!clipSegment(12, 0, 12, 9, 9, 9, out));
});

test('the pixel set tells new triples from repeated ones, across growth and clearing', () => {
    const set = new PixelSet(4);
    for (let i = 0; i < 5000; i++) assert.ok(set.add(i, i * 7, i % 3));
    for (let i = 0; i < 5000; i++) assert.ok(!set.add(i, i * 7, i % 3));
    assert.ok(set.add(1, 7, 2));
    assert.equal(set.size, 5001);
    set.clear();
    assert.ok(set.add(1, 7, 1));
});

test('a line more than 180° wide is stored the short way across the 180° meridian', () => {
    const store = new ElementStore();
    store.addLines({ coords: [10, 170, 20, -170, 0, -175, 0, 175, 0, 10, 0, 20], palette: [['#ff0000', 1]], style: [0, 0, 0] });
    const s = store.segments;
    assert.equal(store.segmentCount, 3);
    assert.ok(Math.abs(s[2] - mercatorX(190)) < 1e-12);
    assert.ok(Math.abs(s[6] - mercatorX(-185)) < 1e-12);
    assert.ok(Math.abs(s[10] - mercatorX(20)) < 1e-12);

    // Drawn across the meridian: a short stroke at the right edge of one world copy and the
    // left edge of the next, nothing in the middle of the world.
    const pacific = new ElementStore();
    pacific.addLines({ coords: [10, 170, 20, -170], palette: [['#ff0000', 1]] });
    const view = viewAt(0, 180, 2, 1024, 512);
    const t = target(1024, 512);
    new OverlayRenderer().render([pacific], view, t);
    const xs = painted(t).map(([x]) => x);
    const short = view.size * (20 / 360);
    assert.ok(Math.max(...xs) - Math.min(...xs) <= short + 2);
    assert.ok(Math.min(...xs) > 512 - short && Math.max(...xs) < 512 + short);
});

test('polylines with several points and a counts list become consecutive segments', () => {
    const store = new ElementStore();
    store.addLines({ coords: [0, 0, 10, 10, 20, 0, 5, 5, 6, 6], counts: [3, 2], palette: [['#000000', 1]] });
    assert.equal(store.lineCount, 2);
    assert.equal(store.segmentCount, 3);
    store.addLines({ coords: [0, 0, Number.NaN, 1, 2, 2], counts: [3], palette: [] });
    assert.equal(store.lineCount, 3);
    assert.equal(store.segmentCount, 3); // both segments touch the point that is not a number
});

// Drawing every line in order, the slow way: the picture the renderer must equal.
function drawAllLines(store, view, t) {
    const { colors, dashes } = store.palette;
    const dash = { x: Math.round(view.originX), y: Math.round(view.originY) };
    const clip = new Float64Array(4);
    for (let i = 0; i < store.segmentCount; i++) {
        const [x0, y0, x1, y1] = store.segments.subarray(i * 4, i * 4 + 4).map((v, k) =>
            k % 2 ? v * view.size - view.originY : v * view.size - view.originX);
        for (let copy = -3; copy <= 3; copy++) {
            const shift = copy * view.size;
            if (!clipSegment(x0 + shift, y0, x1 + shift, y1, t.width - 1, t.height - 1, clip)) continue;
            let [ax, ay, bx, by] = [...clip].map((v) => Math.floor(v + 0.5));
            if (bx < ax || (bx === ax && by < ay)) [ax, ay, bx, by] = [bx, by, ax, ay];
            const style = store.segmentStyles[i];
            if (dashes[style]) drawDashedThinLine(t.pixels, t.width, ax, ay, bx, by, colors[style], dash);
            else drawThinLine(t.pixels, t.width, ax, ay, bx, by, colors[style]);
        }
    }
}

test('dropping repeated lines leaves the same picture as drawing them all in order', () => {
    const next = random(7);
    const store = new ElementStore();
    const coords = [];
    const style = [];
    // Few distinct ends and many repeats, as in a real log, with colours interleaved.
    const ends = Array.from({ length: 40 }, () => [next() * 160 - 80, next() * 360 - 180]);
    for (let i = 0; i < 3000; i++) {
        const end = ends[Math.floor(next() * ends.length)];
        coords.push(50, 8, end[0], end[1]);
        style.push(Math.floor(next() * 3));
    }
    store.addLines({ coords, palette: [['#ff0000', 1], ['#00ff00', 1], ['#0000ff', 1]], style });

    const renderer = new OverlayRenderer();
    for (const view of [viewAt(30, 0, 1.3, 700, 450), viewAt(50, 8, 4.5, 640, 480), viewAt(0, 180, 0.5, 900, 300)]) {
        const fast = target(view.width, view.height);
        const counts = renderer.render([store], view, fast);
        assert.ok(counts.lines > 0 && counts.lines < 40 * 3 * 7);
        const slow = target(view.width, view.height);
        drawAllLines(store, view, slow);
        assert.deepEqual(fast.pixels, slow.pixels);
    }
});

test('with dashed and solid lines on the same pixels, the picture still equals drawing them all in order', () => {
    const next = random(11);
    const store = new ElementStore();
    const coords = [];
    const style = [];
    const ends = Array.from({ length: 30 }, () => [next() * 120 - 60, next() * 200 - 100]);
    for (let i = 0; i < 2000; i++) {
        const end = ends[Math.floor(next() * ends.length)];
        coords.push(50, 8, end[0], end[1]);
        style.push(Math.floor(next() * 4));
    }
    const palette = [['#ff0000', 1], ['#ff0000', 1, true], ['#0000ff', 1, true], ['#0000ff', 1]];
    store.addLines({ coords, palette, style });
    assert.deepEqual(store.palette.dashes, [false, true, true, false]);
    const renderer = new OverlayRenderer();
    for (const view of [viewAt(30, 0, 1.3, 700, 450), viewAt(50, 8, 4.5, 640, 480), viewAt(43.2, 17.7, 3.7, 500, 400)]) {
        const fast = target(view.width, view.height);
        renderer.render([store], view, fast);
        const slow = target(view.width, view.height);
        drawAllLines(store, view, slow);
        assert.deepEqual(fast.pixels, slow.pixels);
    }

    // Neither hides the other: under a later dashed line an earlier solid one shows in the gaps.
    const view = viewAt(0, 0, 4, 400, 300);
    const red = packCssColor('#ff0000');
    const blue = packCssColor('#0000ff');
    const colours = (first, second) => {
        const both = new ElementStore();
        both.addLines({ coords: [0, -5, 0, 5, 0, -5, 0, 5], palette: [first, second], style: [0, 1] });
        const t = target(400, 300);
        const counts = renderer.render([both], view, t);
        return { lines: counts.lines, seen: new Set(t.pixels.filter((p) => p)) };
    };
    assert.deepEqual(colours(['#ff0000', 1], ['#0000ff', 1, true]), { lines: 2, seen: new Set([red, blue]) });
    assert.deepEqual(colours(['#0000ff', 1, true], ['#ff0000', 1]), { lines: 2, seen: new Set([red]) });
    assert.deepEqual(colours(['#0000ff', 1], ['#ff0000', 1]), { lines: 1, seen: new Set([red]) });
});

test('a dashed line keeps its dashes on the map while the view pans', () => {
    const store = new ElementStore();
    store.addLines({ coords: [10, -40, 10, 40], palette: [['#ff0000', 1, true]] });
    // Both ends lie outside both views, so each view clips the line somewhere else.
    const still = viewAt(10, 0, 4, 400, 300);
    const panned = { ...still, originX: still.originX + 3 };
    const row = Math.round(mercatorY(10) * still.size - still.originY);
    const strandIn = (view) => {
        const t = target(400, 300);
        new OverlayRenderer().render([store], view, t);
        return strand(t, true, row, 0, 399);
    };
    const before = strandIn(still);
    assert.match(before, /0001111000/);
    assert.equal(strandIn(panned).slice(0, 397), before.slice(3));
});

test('a line to an infinite longitude is left out and the rest still drawn', () => {
    const store = new ElementStore();
    store.addLines({ coords: new Float32Array([10, 20, 30, Infinity, 10, 20, 30, 40, 0, -Infinity, 5, 5]), palette: [['#ff0000', 1]] });
    assert.equal(store.lineCount, 3);
    assert.equal(store.segmentCount, 1);
    const counts = new OverlayRenderer().render([store], viewAt(20, 30, 3, 400, 300), target(400, 300));
    assert.equal(counts.lines, 1);
});

test('after a big log, a small one gives the scratch space back', () => {
    const store = new ElementStore();
    const coords = new Float32Array(4 * 200000);
    for (let i = 0; i < 200000; i++) coords.set([50, 8, -60 + (i % 120), -170 + (i % 340) + i / 1e5], i * 4);
    store.addLines({ coords, palette: [['#ff0000', 1]] });
    store.addMarkers({ coords: coords.subarray(0, 2 * 200000), titles: [] });
    const renderer = new OverlayRenderer();
    const view = viewAt(0, 0, 5, 1600, 1000);
    renderer.render([store], view, target(1600, 1000));
    const scratch = () => renderer._kept.length + renderer._keptMarkers.length + renderer._seen._keys.length;
    const big = scratch();
    store.clearLines();
    store.clearMarkers();
    store.addLines({ coords: [50, 8, 40, 0], palette: [['#ff0000', 1]] });
    renderer.render([store], view, target(1600, 1000));
    assert.ok(scratch() * 20 < big, `${scratch()} of ${big}`);
    assert.ok(store.segments.length < 1024 && store.markers.length < 1024);
});

test('elements are placed by the projection the store is given', () => {
    // A plain longitude/latitude square of one world: no copies, no short way round.
    const plate = {
        periodic: false,
        project(lat, lon, out, at) {
            out[at] = (lon + 180) / 360;
            out[at + 1] = (90 - lat) / 180;
        },
        unproject: (x, y) => ({ lat: 90 - y * 180, lon: x * 360 - 180 }),
    };
    const store = new ElementStore({ projection: plate });
    store.addLines({ coords: [0, 170, 0, -170], palette: [['#ff0000', 1]] });
    store.addMarkers({ coords: [45, 90], titles: ['x'] });
    assert.deepEqual(Array.from(store.segments.subarray(0, 4)), [350 / 360, 0.5, 10 / 360, 0.5]);
    assert.deepEqual(Array.from(store.markers.subarray(0, 2)), [0.75, 0.25]);
    // Web Mercator, the default, takes the short way across the 180° meridian.
    const mercator = new ElementStore();
    mercator.addLines({ coords: [0, 170, 0, -170], palette: [['#ff0000', 1]] });
    assert.ok(mercator.segments[2] > 1);
});

test('markers on the same pixel are stamped once', () => {
    const store = new ElementStore();
    store.addMarkers({ coords: [10, 10, 10, 10, 10, 10.0001, 20, 20], titles: [] });
    const counts = new OverlayRenderer().render([store], viewAt(15, 15, 3, 400, 300), target(400, 300));
    assert.equal(counts.markers, 2);
});

test('the marker grid finds the nearest marker under the pointer, the topmost among equals', () => {
    const grid = new MarkerGrid(16);
    grid.reset(200, 100);
    grid.add(10, 10, 100);
    grid.add(40, 40, 101);
    grid.add(40, 40, 102); // drawn later, on top
    grid.add(47, 40, 103);
    grid.add(199, 99, 104);
    grid.build();
    assert.equal(grid.nearest(11, 12, 6), 100);
    assert.equal(grid.nearest(42, 41, 6), 102);
    assert.equal(grid.nearest(46, 40, 6), 103);
    assert.equal(grid.nearest(196, 97, 6), 104);
    assert.equal(grid.nearest(100, 50, 6), -1);
    assert.equal(grid.nearest(10, 17, 6), -1);
});

test('markers are found where the renderer drew them, in every world copy', () => {
    const store = new ElementStore();
    store.addMarkers({ coords: [51.5, -0.1, -33.9, 151.2], titles: ['G', 'VK'] });
    const view = viewAt(0, 0, 0.5, 900, 400);
    const renderer = new OverlayRenderer();
    renderer.render([store], view, target(900, 400));
    const x = mercatorX(151.2) * view.size - view.originX;
    const y = mercatorY(-33.9) * view.size - view.originY;
    assert.deepEqual(renderer.markerAt(x + 2, y - 2, 6), { layer: 0, index: 1 });
    assert.deepEqual(renderer.markerAt(x - view.size, y, 6), { layer: 0, index: 1 });
    assert.equal(renderer.markerAt(x, y + 50, 6), null);
});

test('layers are drawn bottom first: a higher layer covers a lower one', () => {
    const contacts = new ElementStore();
    contacts.addMarkers({ coords: [20, 30], titles: ['K1ABC'] });
    const dx = new ElementStore();
    dx.addLines({ coords: [20, 20, 20, 40], palette: [['#00ff00', 5]] });
    const view = viewAt(20, 30, 4, 400, 300);
    const x = Math.round(mercatorX(30) * view.size - view.originX);
    const y = Math.round(mercatorY(20) * view.size - view.originY);
    const green = packCssColor('#00ff00');
    const at = (layers) => {
        const t = target(400, 300);
        new OverlayRenderer().render(layers, view, t);
        return t.pixels[y * 400 + x];
    };
    assert.equal(at([contacts, dx]), green);
    assert.notEqual(at([dx, contacts]), green);
});

test('the pointer finds the marker of the topmost layer that has one there', () => {
    const contacts = new ElementStore();
    contacts.addMarkers({ coords: [20, 30, 20, 33], titles: ['K1ABC', 'G4ABC'] });
    const home = new ElementStore();
    home.addMarkers({ coords: [20, 30], titles: [''] });
    const view = viewAt(20, 30, 4, 400, 300);
    const renderer = new OverlayRenderer();
    renderer.render([contacts, home], view, target(400, 300));
    const pixel = (lon) => [mercatorX(lon) * view.size - view.originX, mercatorY(20) * view.size - view.originY];
    const [hx, hy] = pixel(30);
    // A contact drawn a little nearer the pointer still lies under the home marker.
    assert.deepEqual(renderer.markerAt(hx + 3, hy, 6), { layer: 1, index: 0 });
    const [gx, gy] = pixel(33);
    assert.deepEqual(renderer.markerAt(gx, gy, 6), { layer: 0, index: 1 });
    // Without the home layer, the contact under it is found.
    renderer.render([contacts], view, target(400, 300));
    assert.deepEqual(renderer.markerAt(hx, hy, 6), { layer: 0, index: 0 });
});

test('a hollow marker is its rim round a centre left as it was, at both sizes', () => {
    const line = packCssColor('#00ff00');
    for (const zoom of [1.5, 5]) {
        const store = new ElementStore();
        store.addLines({ coords: [20, 10, 20, 50], palette: [['#00ff00', 1]] });
        store.addMarkers({ coords: [20, 20, 20, 40], titles: ['filled', 'hollow'], hollow: new Uint8Array([0b10]) });
        const view = viewAt(20, 30, zoom, 600, 300);
        const t = target(600, 300);
        const renderer = new OverlayRenderer();
        renderer.render([store], view, t);
        const y = Math.round(mercatorY(20) * view.size - view.originY);
        const pixel = (lon, dx, dy) => t.pixels[(y + dy) * 600 + Math.round(mercatorX(lon) * view.size - view.originX) + dx];
        const reach = zoom < 3 ? 3 : 4;
        // The filled dot covers the line; the ring lets it through, and is clear beside it.
        assert.notEqual(pixel(20, 0, 0), line, `zoom ${zoom}`);
        assert.equal(pixel(40, 0, 0), line, `zoom ${zoom}`);
        assert.equal(pixel(40, 0, 1), 0, `zoom ${zoom}`);
        for (const [dx, dy] of [[reach - 1, 0], [0, 1 - reach], [1 - reach, 0], [0, reach - 1]]) {
            assert.equal(pixel(40, dx, dy) >>> 24, 255, `zoom ${zoom}, rim at ${dx},${dy}`);
            assert.equal(pixel(40, dx, dy), pixel(20, dx, dy), `zoom ${zoom}, same rim at ${dx},${dy}`);
        }
        // The pointer finds a hollow marker as it finds a filled one, its empty centre included.
        const x = mercatorX(40) * view.size - view.originX;
        assert.deepEqual(renderer.markerAt(x, y, 6), { layer: 0, index: 1 });
        assert.deepEqual(renderer.markerAt(x + 2, y + 1, 6), { layer: 0, index: 1 });
    }
});

test('a hollow sprite covers only its rim: a transparent centre, an opaque ring', () => {
    for (const options of [{}, { radius: 2.5, rim: 1 }]) {
        const filled = new MarkerSprite(options);
        const hollow = new MarkerSprite({ ...options, hollow: true });
        const stamped = (sprite) => {
            const t = target(11, 11);
            sprite.stamp(t.pixels, 11, 11, 5, 5);
            return t.pixels;
        };
        const dot = stamped(filled);
        const ring = stamped(hollow);
        assert.equal(ring[5 * 11 + 5], 0);
        assert.equal(dot[5 * 11 + 5] >>> 24, 255);
        assert.equal(ring[5 * 11 + 5 + filled.reach - 1] >>> 24, 255);
        // Nothing outside the dot, and fewer pixels than the dot.
        for (let i = 0; i < ring.length; i++) assert.ok(!ring[i] || dot[i], `pixel ${i}`);
        assert.ok(hollow.count < filled.count);
    }
});

test('a hollow marker on the same pixel as a filled one is stamped too', () => {
    const store = new ElementStore();
    store.addMarkers({ coords: [10, 10, 10, 10, 10, 10], titles: [], hollow: new Uint8Array([0b010]) });
    const counts = new OverlayRenderer().render([store], viewAt(15, 15, 3, 400, 300), target(400, 300));
    assert.equal(counts.markers, 2);
});

test('hidden lines and markers are not painted, and the rest paint as if alone', () => {
    const coords = [];
    const markers = [];
    for (let i = 0; i < 8; i++) {
        coords.push(10 + i * 3, -40, 12 + i * 3, 40);
        markers.push(10 + i * 3, 40);
    }
    const style = [0, 1, 0, 1, 0, 1, 0, 1];
    const palette = [['#ff0000', 1], ['#0000ff', 3, true]];
    const view = viewAt(20, 0, 3, 600, 400);
    const draw = (store) => {
        const t = target(600, 400);
        const counts = new OverlayRenderer().render([store], view, t);
        return { pixels: t.pixels, counts };
    };
    const all = new ElementStore();
    all.addLines({ coords, palette, style });
    all.addMarkers({ coords: markers, titles: [] });
    // Every other line and marker hidden, against a store holding only the others.
    all.setMask({ lines: new Uint8Array([0b01010101]), markers: new Uint8Array([0b01010101]) });
    const others = new ElementStore();
    others.addLines({
        coords: coords.filter((_, i) => Math.floor(i / 4) % 2 === 1),
        palette,
        style: style.filter((_, i) => i % 2 === 1),
    });
    others.addMarkers({ coords: markers.filter((_, i) => Math.floor(i / 2) % 2 === 1), titles: [] });
    const masked = draw(all);
    const expected = draw(others);
    assert.deepEqual(masked.counts, { lines: 4, markers: 4 });
    assert.ok(masked.pixels.some(Boolean));
    assert.deepEqual(masked.pixels, expected.pixels);
    // Showing everything again paints everything, from the same store.
    all.setMask({});
    assert.deepEqual(draw(all).counts, { lines: 8, markers: 8 });
});

test('the pointer passes over a hidden marker to the one drawn under it or finds none', () => {
    const contacts = new ElementStore();
    contacts.addMarkers({ coords: [20, 30, 20, 30, 20, 33], titles: ['K1ABC', 'G4ABC', 'DL1ABC'] });
    const view = viewAt(20, 30, 4, 400, 300);
    const pixel = (lon) => [mercatorX(lon) * view.size - view.originX, mercatorY(20) * view.size - view.originY];
    const renderer = new OverlayRenderer();
    contacts.setMask({ markers: new Uint8Array([0b110]) });
    renderer.render([contacts], view, target(400, 300));
    assert.deepEqual(renderer.markerAt(...pixel(30), 6), { layer: 0, index: 0 });
    assert.equal(renderer.markerAt(...pixel(33), 6), null);
});
