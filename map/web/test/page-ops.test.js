import assert from 'node:assert/strict';
import { test } from 'node:test';
import { applyMessage } from '../src/page/page-ops.js';
import { ElementStore } from '../src/overlay/element-store.js';
import { float32FromBase64 } from '../src/page/float32-base64.js';

const base64 = (values) => Buffer.from(new Float32Array(values).buffer).toString('base64');

// A page that records what the operations asked of it.
function fakePage() {
    const calls = [];
    const engine = {
        setCenter: (lat, lon) => calls.push(['center', lat, lon]),
        setZoom: (level) => calls.push(['zoom', level]),
        fitBounds: (...box) => calls.push(['fit', ...box]),
    };
    return {
        calls,
        store: new ElementStore(),
        legend: { show: (entries) => calls.push(['legend', entries.length]) },
        requireEngine: () => engine,
        answerZoom: (id) => calls.push(['answer', id]),
        start: (options) => calls.push(['start', options.service, options.key, options.keyFile]),
        setExportMode: (on) => calls.push(['exportMode', on]),
        clearLines() {
            this.store.clearLines();
            calls.push(['clearLines']);
        },
        clearMarkers() {
            this.store.clearMarkers();
            calls.push(['clearMarkers']);
        },
    };
}

test('operations apply in order and one that fails does not stop the rest', () => {
    const page = fakePage();
    const errors = [];
    const error = console.error;
    console.error = (...args) => errors.push(args.join(' '));
    let failures;
    try {
        failures = applyMessage(page, JSON.stringify([
            { op: 'init', service: 'Bing', key: '', keyFile: '/home/u/.local/share/DAXO/API_Key' },
            { op: 'zoom', level: 'six' },
            { op: 'explode' },
            null,
            { op: 'addLines', coords32: 'not base64' },
            { op: 'addLines', coords32: base64([1, 2, 3, 4]) },
            { op: 'addMarkers', coords32: base64([51.5, -0.1]), titles: ['G'] },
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
    assert.equal(page.store.lineCount, 1);
    assert.equal(page.store.markerCount, 1);
    assert.deepEqual(page.store.titles, ['G']);
    assert.equal(errors.length, 4);
    // Each failure is answered, so that the page can say the map was not drawn as asked.
    assert.equal(failures.length, 4);
    assert.match(failures[0], /zoom failed/);
    assert.match(failures[1], /Unknown operation: explode/);
});

test('clearing goes through the page, which forgets what the pointer was over', () => {
    const page = fakePage();
    const failures = applyMessage(page, [
        { op: 'addMarkers', coords32: base64([51.5, -0.1]), titles: ['G'] },
        { op: 'clearLines' },
        { op: 'clearMarkers' },
    ]);
    assert.deepEqual(failures, []);
    assert.deepEqual(page.calls, [['clearLines'], ['clearMarkers']]);
    assert.equal(page.store.markerCount, 0);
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
