import { shortBox } from '../geo/mercator.js';
import { bytesFromBase64, float32FromBase64 } from './base64.js';

function number(value, name) {
    const n = Number(value);
    if (value === null || value === '' || !Number.isFinite(n)) throw new TypeError(`${name} is not a number: ${value}`);
    return n;
}

// The operations of a message from the C++ side, by name. Each gets the page and the op.
export const PAGE_OPS = {
    init(page, op) {
        // Before the engine: a service that cannot start must not leave every later element op
        // failing on layers that were never made.
        page.layers.reset(Array.isArray(op.layers) ? op.layers : []);
        page.start({
            service: String(op.service ?? ''),
            key: typeof op.key === 'string' ? op.key : '',
            keyFile: typeof op.keyFile === 'string' ? op.keyFile : '',
            lat: Number.isFinite(op.defaultLat) ? op.defaultLat : 0,
            lon: Number.isFinite(op.defaultLon) ? op.defaultLon : 0,
        });
    },
    addLines(page, op) {
        page.layers.store(op.layer).addLines({ ...op, coords: float32FromBase64(op.coords32) });
    },
    addMarkers(page, op) {
        page.layers.store(op.layer).addMarkers({
            ...op,
            coords: float32FromBase64(op.coords32),
            hollow: op.hollow === undefined ? null : bytesFromBase64(op.hollow),
        });
    },
    clearLines(page, op) {
        page.clearLines(op.layer);
    },
    clearMarkers(page, op) {
        page.clearMarkers(op.layer);
    },
    mask(page, op) {
        page.setMask(op.layer, {
            lines: op.lines === undefined ? null : bytesFromBase64(op.lines),
            markers: op.markers === undefined ? null : bytesFromBase64(op.markers),
        });
    },
    center(page, op) {
        page.requireEngine().setCenter(number(op.lat, 'lat'), number(op.lon, 'lon'));
    },
    zoom(page, op) {
        page.requireEngine().setZoom(number(op.level, 'level'));
    },
    fit(page, op) {
        const box = shortBox({
            north: number(op.north, 'north'),
            south: number(op.south, 'south'),
            east: number(op.east, 'east'),
            west: number(op.west, 'west'),
        });
        page.requireEngine().fitBounds(box.south, box.west, box.north, box.east);
    },
    getZoom(page, op) {
        page.answerZoom(op.id);
    },
    legend(page, op) {
        page.legend.show(op.entries);
    },
    exportMode(page, op) {
        page.setExportMode(op.on === true);
    },
};

// Applies a message (JSON text or an already parsed array) in order. One op failing is logged
// and the rest still apply: nothing is ever thrown out of here. Answers what went wrong, one
// line per failure (empty when everything applied).
export function applyMessage(page, message) {
    const failures = [];
    const fail = (text, error) => {
        console.error(text, error ?? '');
        failures.push(error ? `${text} ${error.message ?? error}` : text);
    };
    let ops;
    try {
        ops = typeof message === 'string' ? JSON.parse(message) : message;
    } catch (error) {
        fail('Unreadable message:', error);
        return failures;
    }
    if (!Array.isArray(ops)) {
        fail('A message must be an array of operations');
        return failures;
    }
    for (const op of ops) {
        try {
            const handler = op && Object.prototype.hasOwnProperty.call(PAGE_OPS, op.op) ? PAGE_OPS[op.op] : null;
            if (!handler) throw new TypeError(`Unknown operation: ${op && op.op}`);
            handler(page, op);
        } catch (error) {
            fail(`Operation ${op && op.op} failed:`, error);
        }
    }
    return failures;
}
