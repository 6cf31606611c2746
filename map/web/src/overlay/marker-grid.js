import { ensureCapacity } from './growable.js';

// Which marker lies under the pointer: the markers drawn in the last redraw, bucketed by
// container pixel into a uniform grid (counting sort into typed arrays, rebuilt per redraw).
export class MarkerGrid {
    constructor(cellSize = 32) {
        this.cellSize = cellSize;
        this._xs = new Int32Array(256);
        this._ys = new Int32Array(256);
        this._ids = new Int32Array(256);
        this._count = 0;
        this._cellStart = new Int32Array(1);
        this._order = new Int32Array(0);
        this._columns = 0;
        this._rows = 0;
    }

    reset(width, height) {
        this._columns = Math.max(1, Math.ceil(width / this.cellSize));
        this._rows = Math.max(1, Math.ceil(height / this.cellSize));
        this._count = 0;
    }

    // Markers are added in drawing order, so a later one lies on top of an earlier one.
    add(x, y, id) {
        const n = this._count;
        if (n === this._xs.length) {
            this._xs = ensureCapacity(this._xs, n + 1);
            this._ys = ensureCapacity(this._ys, n + 1);
            this._ids = ensureCapacity(this._ids, n + 1);
        }
        this._xs[n] = x;
        this._ys[n] = y;
        this._ids[n] = id;
        this._count = n + 1;
    }

    _cellOf(x, y) {
        const cx = Math.min(this._columns - 1, Math.max(0, Math.floor(x / this.cellSize)));
        const cy = Math.min(this._rows - 1, Math.max(0, Math.floor(y / this.cellSize)));
        return cy * this._columns + cx;
    }

    build() {
        const cells = this._columns * this._rows;
        if (this._cellStart.length < cells + 1) this._cellStart = new Int32Array(cells + 1);
        const start = this._cellStart;
        start.fill(0, 0, cells + 1);
        for (let i = 0; i < this._count; i++) start[this._cellOf(this._xs[i], this._ys[i]) + 1]++;
        for (let c = 0; c < cells; c++) start[c + 1] += start[c];
        this._order = ensureCapacity(this._order, this._count);
        const fill = start.slice(0, cells);
        for (let i = 0; i < this._count; i++) this._order[fill[this._cellOf(this._xs[i], this._ys[i])]++] = i;
    }

    // The id of the nearest marker within `radius` pixels of (x, y), the topmost among equals;
    // -1 when there is none.
    nearest(x, y, radius) {
        if (!this._count) return -1;
        const size = this.cellSize;
        const c0 = Math.max(0, Math.floor((x - radius) / size));
        const c1 = Math.min(this._columns - 1, Math.floor((x + radius) / size));
        const r0 = Math.max(0, Math.floor((y - radius) / size));
        const r1 = Math.min(this._rows - 1, Math.floor((y + radius) / size));
        let best = -1;
        let bestDistance = radius * radius;
        for (let row = r0; row <= r1; row++) {
            for (let column = c0; column <= c1; column++) {
                const cell = row * this._columns + column;
                for (let k = this._cellStart[cell]; k < this._cellStart[cell + 1]; k++) {
                    const i = this._order[k];
                    const dx = this._xs[i] - x;
                    const dy = this._ys[i] - y;
                    const d = dx * dx + dy * dy;
                    if (d < bestDistance || (d === bestDistance && i > best)) {
                        best = i;
                        bestDistance = d;
                    }
                }
            }
        }
        return best < 0 ? -1 : this._ids[best];
    }
}
