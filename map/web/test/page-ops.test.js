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
        start: (options) => calls.push(['start', options.service, options.key]),
        setOptions: (options) => calls.push(['options', options.zoomOnDblClick]),
    };
}

test('operations apply in order and one that fails does not stop the rest', () => {
    const page = fakePage();
    const errors = [];
    const error = console.error;
    console.error = (...args) => errors.push(args.join(' '));
    try {
        applyMessage(page, JSON.stringify([
            { op: 'init', service: 'Bing', key: '' },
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
            { op: 'options', zoomOnDblClick: true },
        ]));
    } finally {
        console.error = error;
    }
    assert.deepEqual(page.calls, [
        ['start', 'Bing', ''],
        ['center', 10, 20],
        ['answer', 7],
        ['fit', -10, 170, 10, 190],
        ['legend', 1],
        ['options', true],
    ]);
    assert.equal(page.store.lineCount, 1);
    assert.equal(page.store.markerCount, 1);
    assert.deepEqual(page.store.titles, ['G']);
    assert.equal(errors.length, 4);
});

test('a message that is not a list of operations is reported, not thrown', () => {
    const page = fakePage();
    const error = console.error;
    console.error = () => {};
    try {
        for (const message of ['{"op":"zoom"', '{"op":"zoom","level":3}', '42', '']) applyMessage(page, message);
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
