import assert from 'node:assert/strict';
import { test } from 'node:test';
import { applyMessage } from '../src/page/page-ops.js';
import { WebMercator } from '../src/geo/projection.js';
import { LayerStack } from '../src/overlay/layer-stack.js';
import { float32FromBase64 } from '../src/page/base64.js';

const base64 = (values) => Buffer.from(new Float32Array(values).buffer).toString('base64');
const LAYERS = ['contacts', 'dx', 'home'];

// A page that records what the operations asked of it; with `startFails`, its map cannot be made.
function fakePage({ startFails = false } = {}) {
    const calls = [];
    const engine = {
        setCenter: (lat, lon) => calls.push(['center', lat, lon]),
        setZoom: (level) => calls.push(['zoom', level]),
        fitBounds: (...box) => calls.push(['fit', ...box]),
    };
    const layers = new LayerStack();
    layers.reset(LAYERS);
    return {
        calls,
        layers,
        legend: { show: (entries) => calls.push(['legend', entries.length]) },
        requireEngine: () => engine,
        answerZoom: (id) => calls.push(['answer', id]),
        start(options) {
            calls.push(['start', options.service, options.key, options.keyFile]);
            if (startFails) throw new Error('no WebGL');
        },
        setExportMode: (on) => calls.push(['exportMode', on]),
        clearLines(layer) {
            layers.store(layer).clearLines();
            calls.push(['clearLines', layer]);
        },
        clearMarkers(layer) {
            layers.store(layer).clearMarkers();
            calls.push(['clearMarkers', layer]);
        },
        setMask(layer, mask) {
            layers.store(layer).setMask(mask);
            calls.push(['mask', layer]);
        },
    };
}

// Runs `body` with console.error collected instead of printed.
function quietly(body) {
    const errors = [];
    const error = console.error;
    console.error = (...args) => errors.push(args.join(' '));
    try {
        return { result: body(), errors };
    } finally {
        console.error = error;
    }
}

test('operations apply in order and one that fails does not stop the rest', () => {
    const page = fakePage();
    const errors = [];
    const error = console.error;
    console.error = (...args) => errors.push(args.join(' '));
    let failures;
    try {
        failures = applyMessage(page, JSON.stringify([
            { op: 'init', service: 'Bing', key: '', keyFile: '/home/u/.local/share/DAXO/API_Key', layers: LAYERS },
            { op: 'zoom', level: 'six' },
            { op: 'explode' },
            null,
            { op: 'addLines', layer: 'contacts', coords32: 'not base64' },
            { op: 'addLines', layer: 'contacts', coords32: base64([1, 2, 3, 4]) },
            { op: 'addMarkers', layer: 'contacts', coords32: base64([51.5, -0.1]), titles: ['G'] },
            { op: 'center', lat: 10, lon: 20 },
            { op: 'getZoom', id: 7 },
            { op: 'fit', north: 10, south: -10, east: -170, west: 170 },
            { op: 'legend', entries: [{ label: '20M', color: '#008080', count: 1 }] },
            { op: 'exportMode', on: true },
            { op: 'exportMode', on: 'yes' },
        ]));
    } finally {
        console.error = error;
    }
    assert.deepEqual(page.calls, [
        ['start', 'Bing', '', '/home/u/.local/share/DAXO/API_Key'],
        ['center', 10, 20],
        ['answer', 7],
        ['fit', -10, 170, 10, 190],
        ['legend', 1],
        ['exportMode', true],
        ['exportMode', false],
    ]);
    assert.deepEqual(page.layers.ids, LAYERS);
    assert.equal(page.layers.lineCount, 1);
    assert.equal(page.layers.markerCount, 1);
    assert.deepEqual(page.layers.store('contacts').titles, ['G']);
    assert.equal(errors.length, 4);
    // Each failure is answered, so that the page can say the map was not drawn as asked.
    assert.equal(failures.length, 4);
    assert.match(failures[0], /zoom failed/);
    assert.match(failures[1], /Unknown operation: explode/);
});

test('clearing goes through the page, which forgets what the pointer was over', () => {
    const page = fakePage();
    const failures = applyMessage(page, [
        { op: 'addMarkers', layer: 'contacts', coords32: base64([51.5, -0.1]), titles: ['G'] },
        { op: 'clearLines', layer: 'contacts' },
        { op: 'clearMarkers', layer: 'contacts' },
    ]);
    assert.deepEqual(failures, []);
    assert.deepEqual(page.calls, [['clearLines', 'contacts'], ['clearMarkers', 'contacts']]);
    assert.equal(page.layers.markerCount, 0);
});

test('each layer keeps its own elements, and a clear reaches only its layer', () => {
    const page = fakePage();
    const failures = applyMessage(page, [
        { op: 'addLines', layer: 'contacts', coords32: base64([1, 2, 3, 4, 1, 2, 5, 6]), palette: [['#008080', 1]] },
        { op: 'addMarkers', layer: 'contacts', coords32: base64([3, 4, 5, 6]), titles: ['K1ABC', 'G4ABC'] },
        { op: 'addLines', layer: 'dx', coords32: base64([1, 2, 7, 8]), palette: [['#000000', 1]] },
        { op: 'addMarkers', layer: 'dx', coords32: base64([7, 8]), titles: ['900 km'] },
        { op: 'addMarkers', layer: 'home', coords32: base64([1, 2]), titles: [''] },
        { op: 'clearMarkers', layer: 'contacts' },
    ]);
    assert.deepEqual(failures, []);
    const counts = LAYERS.map((id) => [id, page.layers.store(id).lineCount, page.layers.store(id).markerCount]);
    assert.deepEqual(counts, [['contacts', 2, 0], ['dx', 1, 1], ['home', 0, 1]]);
    assert.deepEqual(page.layers.store('dx').titles, ['900 km']);
    // The page reports what every layer holds.
    assert.equal(page.layers.lineCount, 3);
    assert.equal(page.layers.markerCount, 2);
});

test('an op on a layer the page was not given fails alone', () => {
    const page = fakePage();
    const { result: failures, errors } = quietly(() => applyMessage(page, [
        { op: 'addMarkers', layer: 'squares', coords32: base64([1, 2]), titles: ['x'] },
        { op: 'addMarkers', coords32: base64([1, 2]), titles: ['x'] },
        { op: 'clearLines', layer: 'night' },
        { op: 'addMarkers', layer: 'home', coords32: base64([1, 2]), titles: [''] },
    ]));
    assert.equal(failures.length, 3);
    assert.equal(errors.length, 3);
    assert.match(failures[0], /Unknown layer: squares/);
    assert.match(failures[1], /Unknown layer: undefined/);
    assert.equal(page.layers.markerCount, 1);
});

test('a new page start replaces the layers, in the order given', () => {
    const page = fakePage();
    applyMessage(page, [{ op: 'addMarkers', layer: 'home', coords32: base64([1, 2]), titles: [''] }]);
    applyMessage(page, [{ op: 'init', service: 'Leaflet', layers: ['contacts', 'squares', 'dx', 'home'] }]);
    assert.deepEqual(page.layers.ids, ['contacts', 'squares', 'dx', 'home']);
    assert.equal(page.layers.markerCount, 0);
    assert.throws(() => new LayerStack().reset(['dx', 'home', 'dx']), /Layer ids repeat/);
});

test('a page whose map cannot be made still holds the elements of the layers it was given', () => {
    const page = fakePage({ startFails: true });
    const { result: failures } = quietly(() => applyMessage(page, [
        { op: 'init', service: 'Google', layers: ['contacts', 'squares', 'dx', 'home'] },
        { op: 'addLines', layer: 'squares', coords32: base64([1, 2, 3, 4]) },
        { op: 'addMarkers', layer: 'dx', coords32: base64([1, 2]), titles: ['x'] },
    ]));
    assert.equal(failures.length, 1);
    assert.match(failures[0], /init failed: no WebGL/);
    assert.equal(page.layers.store('squares').lineCount, 1);
    assert.equal(page.layers.store('dx').markerCount, 1);
});

test('every layer is placed by the one projection of its stack', () => {
    const plate = { periodic: false, project() {}, unproject: () => ({ lat: 0, lon: 0 }) };
    const layers = new LayerStack({ projection: plate });
    layers.reset(LAYERS);
    assert.ok(layers.stores.every((store) => store.projection === plate));
    assert.ok(fakePage().layers.stores.every((store) => store.projection === WebMercator));
});

test('a message that is not a list of operations is reported, not thrown', () => {
    const page = fakePage();
    const error = console.error;
    console.error = () => {};
    try {
        for (const message of ['{"op":"zoom"', '{"op":"zoom","level":3}', '42', '']) assert.equal(applyMessage(page, message).length, 1);
    } finally {
        console.error = error;
    }
    assert.deepEqual(page.calls, []);
});

test('coordinates come back from base64 as the float32 values written', () => {
    const rows = [[], [51.5], [41.7291547, -72.708338], [90, -180, 1e-7], [Number.NaN, Infinity, -0, 3.4e38]];
    for (const values of rows) {
        const text = base64(values);
        assert.deepEqual(Array.from(float32FromBase64(text)), Array.from(new Float32Array(values)), text);
    }
});

test('text that is not base64 of whole float32 values is refused', () => {
    for (const text of [null, 42, 'AAA', 'AAA=', 'AAAAAAA=', 'AA$AAAAA', 'AAAA=AAA', 'AAAAAAé=']) {
        assert.throws(() => float32FromBase64(text), String(text));
    }
});

test('a palette entry dashes only with true as its third element; a message without it draws solid', () => {
    const page = fakePage();
    const failures = applyMessage(page, [
        {
            op: 'addLines', layer: 'contacts', coords32: base64([1, 2, 3, 4, 1, 2, 5, 6, 1, 2, 7, 8, 1, 2, 9, 9]),
            palette: [['#808080', 1, true], ['#808080', 1], ['#808080', 1, 'yes'], ['#808080', 1, false]], style: [0, 1, 2, 3],
        },
        { op: 'addLines', layer: 'dx', coords32: base64([1, 2, 3, 4]), palette: [['#000000', 2]] },
    ]);
    assert.deepEqual(failures, []);
    const contacts = page.layers.store('contacts');
    const dashedOf = (store) => Array.from(store.segmentStyles.subarray(0, store.segmentCount), (s) => store.palette.dashes[s]);
    assert.deepEqual(dashedOf(contacts), [true, false, false, false]);
    assert.equal(contacts.palette.size, 2); // a dashed style is its own, and the false ones are one
    assert.deepEqual(dashedOf(page.layers.store('dx')), [false]);
});

test('hollow markers come as a base64 bitset, the first marker in the lowest bit', () => {
    const page = fakePage();
    const bits = (bytes) => Buffer.from(bytes).toString('base64');
    const coords = (n) => base64(Array.from({ length: 2 * n }, (_, i) => i % 80));
    const { result: failures } = quietly(() => applyMessage(page, [
        { op: 'addMarkers', layer: 'contacts', coords32: coords(3), titles: [] },
        { op: 'addMarkers', layer: 'contacts', coords32: coords(10), titles: [], hollow: bits([0b10000001, 0b10]) },
        { op: 'addMarkers', layer: 'contacts', coords32: coords(2), titles: [], hollow: bits([0b1, 0]) },
        { op: 'addMarkers', layer: 'contacts', coords32: coords(2), titles: [], hollow: 'AB$C' },
        { op: 'addMarkers', layer: 'dx', coords32: coords(1), titles: ['x'], hollow: bits([1]) },
    ]));
    assert.equal(failures.length, 2);
    assert.match(failures[0], /hollow holds 2 bytes for 2 markers/);
    const contacts = page.layers.store('contacts');
    assert.equal(contacts.markerCount, 13);
    assert.deepEqual(Array.from(contacts.hollow.subarray(0, 13)), [0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1, 0, 1]);
    assert.deepEqual(Array.from(page.layers.store('dx').hollow.subarray(0, 1)), [1]);
    // A clear forgets which were hollow.
    applyMessage(page, [
        { op: 'clearMarkers', layer: 'contacts' },
        { op: 'addMarkers', layer: 'contacts', coords32: coords(1), titles: [] },
    ]);
    assert.equal(contacts.hollow[0], 0);
});

// Which of the first n elements of a kind the store's mask hides.
const hiddenOf = (mask, n) => Array.from({ length: n }, (_, i) => mask.hidden(i));
const bitset = (bytes) => Buffer.from(bytes).toString('base64');
const points = (n) => base64(Array.from({ length: 2 * n }, (_, i) => i % 80));
const lines = (n) => points(2 * n);

test('a mask hides elements by bit, the first in the lowest bit; a kind left out shows all of it', () => {
    const page = fakePage();
    const failures = applyMessage(page, [
        { op: 'addLines', layer: 'contacts', coords32: lines(10), palette: [['#008080', 1]] },
        { op: 'addMarkers', layer: 'contacts', coords32: points(5), titles: [] },
        { op: 'mask', layer: 'contacts', lines: bitset([0b10000001, 0b10]), markers: bitset([0b100]) },
        { op: 'mask', layer: 'dx' },
    ]);
    assert.deepEqual(failures, []);
    const contacts = page.layers.store('contacts');
    assert.deepEqual(hiddenOf(contacts.hiddenLines, 10), [true, false, false, false, false, false, false, true, false, true]);
    assert.deepEqual(hiddenOf(contacts.hiddenMarkers, 5), [false, false, true, false, false]);
    assert.deepEqual(page.calls, [['mask', 'contacts'], ['mask', 'dx']]);
    // The elements stay on the page, and so in its counts.
    assert.equal(page.layers.lineCount, 10);
    assert.equal(page.layers.markerCount, 5);
    // A mask naming only markers shows every line again.
    applyMessage(page, [{ op: 'mask', layer: 'contacts', markers: bitset([1]) }]);
    assert.deepEqual(hiddenOf(contacts.hiddenLines, 10).filter(Boolean), []);
    assert.deepEqual(hiddenOf(contacts.hiddenMarkers, 5), [true, false, false, false, false]);
    const { result: bad } = quietly(() => applyMessage(page, [{ op: 'mask', layer: 'contacts', lines: 'AB$C' }]));
    assert.equal(bad.length, 1);
});

test('elements added after a mask show, and a clear forgets its kind\'s mask only', () => {
    const page = fakePage();
    applyMessage(page, [
        { op: 'addLines', layer: 'contacts', coords32: lines(2), palette: [['#008080', 1]] },
        { op: 'addMarkers', layer: 'contacts', coords32: points(2), titles: [] },
        // Bits past the elements held now do not reach the ones added next.
        { op: 'mask', layer: 'contacts', lines: bitset([0xff]), markers: bitset([0xff]) },
        { op: 'addLines', layer: 'contacts', coords32: lines(2), palette: [['#008080', 1]] },
    ]);
    const contacts = page.layers.store('contacts');
    assert.deepEqual(hiddenOf(contacts.hiddenLines, 4), [true, true, false, false]);
    applyMessage(page, [
        { op: 'clearLines', layer: 'contacts' },
        { op: 'addLines', layer: 'contacts', coords32: lines(2), palette: [['#008080', 1]] },
    ]);
    assert.deepEqual(hiddenOf(contacts.hiddenLines, 2), [false, false]);
    assert.deepEqual(hiddenOf(contacts.hiddenMarkers, 2), [true, true]);
    applyMessage(page, [{ op: 'clearMarkers', layer: 'contacts' }, { op: 'addMarkers', layer: 'contacts', coords32: points(1), titles: [] }]);
    assert.deepEqual(hiddenOf(contacts.hiddenMarkers, 1), [false]);
});
