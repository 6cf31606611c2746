import { nearestLongitude } from '../geo/mercator.js';
import { WebMercator } from '../geo/projection.js';
import { ensureCapacity } from './growable.js';
import { Palette } from './palette.js';
import { SHOW_ALL, VisibilityMask } from './visibility-mask.js';

function isCoordinateList(coords) {
    return Array.isArray(coords) || coords instanceof Float32Array;
}

// Every contact line and marker on the page, in typed arrays of unit-square coordinates of the
// projection, so that a redraw is only a scale and a shift per point. A polyline is kept as its
// segments; on a periodic projection each segment's far end is moved by ±360° when that is the
// short way, so lines across the Pacific cross the 180° meridian instead of spanning the world.
export class ElementStore {
    constructor({ projection = WebMercator } = {}) {
        this.projection = projection;
        this._point = new Float64Array(4);
        this.palette = new Palette();
        this.clearLines();
        this.clearMarkers();
    }

    clearLines() {
        this.segments = new Float64Array(64); // x0, y0, x1, y1 per segment
        this.segmentStyles = new Uint16Array(16);
        this.segmentLines = new Uint32Array(16); // the line of each segment, for the mask
        this.segmentCount = 0;
        this.lineCount = 0;
        this.hiddenLines = SHOW_ALL;
        // The x range of the segments, to know which world copies can show any of them.
        this.minX = 0;
        this.maxX = 1;
    }

    clearMarkers() {
        this.markers = new Float64Array(32); // x, y per marker
        this.hollow = new Uint8Array(16); // 1 per marker drawn as a ring
        this.titles = [];
        this.markerCount = 0;
        this.hiddenMarkers = SHOW_ALL;
    }

    // lines, markers: bitsets (Uint8Array) of the hidden elements of each kind, or null when none
    // of that kind is hidden. Elements stay where they are: only whether they are drawn changes.
    setMask({ lines = null, markers = null } = {}) {
        this.hiddenLines = lines ? new VisibilityMask(lines, this.lineCount) : SHOW_ALL;
        this.hiddenMarkers = markers ? new VisibilityMask(markers, this.markerCount) : SHOW_ALL;
    }

    // op: {coords: [lat, lon, ...] or a Float32Array, counts?: [points per line], palette,
    //      style: [index per line]}
    addLines(op) {
        const coords = op.coords;
        if (!isCoordinateList(coords)) throw new TypeError('addLines without coords');
        const counts = Array.isArray(op.counts) ? op.counts : null;
        const styles = Array.isArray(op.style) ? op.style : [];
        const styleMap = this.palette.internAll(op.palette);
        const lines = counts ? counts.length : Math.floor(coords.length / 4);

        let point = 0;
        for (let line = 0; line < lines; line++) {
            const count = counts ? Math.max(0, Math.floor(counts[line]) || 0) : 2;
            const local = styles[line] >>> 0;
            const style = styleMap[local < styleMap.length ? local : 0];
            this._addPolyline(coords, point, Math.min(count, (coords.length >> 1) - point), style, this.lineCount);
            point += count;
            this.lineCount++;
        }
    }

    _addPolyline(coords, first, count, style, line) {
        if (count < 2) return;
        this.segments = ensureCapacity(this.segments, (this.segmentCount + count - 1) * 4);
        this.segmentStyles = ensureCapacity(this.segmentStyles, this.segmentCount + count - 1);
        this.segmentLines = ensureCapacity(this.segmentLines, this.segmentCount + count - 1);
        const projection = this.projection;
        const point = this._point;
        let lon = +coords[first * 2 + 1];
        projection.project(+coords[first * 2], lon, point, 0);
        let x = point[0];
        let y = point[1];
        for (let i = 1; i < count; i++) {
            const farLon = +coords[(first + i) * 2 + 1];
            const nextLon = projection.periodic ? nearestLongitude(lon, farLon) : farLon;
            projection.project(+coords[(first + i) * 2], nextLon, point, 2);
            const nextX = point[2];
            const nextY = point[3];
            // A point that is not a number would poison the whole redraw; its segments are skipped.
            if (Number.isFinite(x + y + nextX + nextY)) {
                const at = this.segmentCount * 4;
                this.segments[at] = x;
                this.segments[at + 1] = y;
                this.segments[at + 2] = nextX;
                this.segments[at + 3] = nextY;
                this.segmentLines[this.segmentCount] = line;
                this.segmentStyles[this.segmentCount++] = style;
                this.minX = Math.min(this.minX, x, nextX);
                this.maxX = Math.max(this.maxX, x, nextX);
            }
            lon = Number.isFinite(nextLon) ? nextLon : lon;
            x = nextX;
            y = nextY;
        }
    }

    // op: {coords: [lat, lon, ...] or a Float32Array, titles: [plain text, ...],
    //      hollow?: Uint8Array of one bit per marker, the first marker in the lowest bit of byte 0}
    addMarkers(op) {
        const coords = op.coords;
        if (!isCoordinateList(coords)) throw new TypeError('addMarkers without coords');
        const titles = Array.isArray(op.titles) ? op.titles : [];
        const count = coords.length >> 1;
        const hollow = op.hollow ?? null;
        if (hollow && hollow.length !== (count + 7) >> 3) {
            throw new TypeError(`hollow holds ${hollow.length} bytes for ${count} markers`);
        }
        this.markers = ensureCapacity(this.markers, (this.markerCount + count) * 2);
        this.hollow = ensureCapacity(this.hollow, this.markerCount + count);
        for (let i = 0; i < count; i++) {
            // Unusable positions become NaN, which every later test rejects.
            this.projection.project(+coords[i * 2], +coords[i * 2 + 1], this.markers, (this.markerCount + i) * 2);
            this.hollow[this.markerCount + i] = hollow ? (hollow[i >> 3] >> (i & 7)) & 1 : 0;
            const title = titles[i];
            this.titles.push(typeof title === 'string' ? title : title == null ? '' : String(title));
        }
        this.markerCount += count;
    }
}
