const MIN_SLOTS = 2048;

// A set of integer triples (two packed pixel positions and a style) for dropping what a redraw
// would paint twice. Slots are stamped with a generation, so emptying it is one increment.
export class PixelSet {
    constructor(capacity = 1024) {
        this._allocate(capacity);
    }

    _allocate(capacity) {
        let size = 16;
        while (size < capacity * 2) size *= 2;
        this._keys = new Int32Array(size * 3);
        this._stamps = new Uint32Array(size);
        this._mask = size - 1;
        this._generation = 1;
        this.size = 0;
    }

    // Empties the set, making room for `expected` entries (and no more than a few times that).
    clear(expected = 0) {
        const slots = this._stamps.length;
        if (expected * 2 > slots || slots > 16 * Math.max(expected * 2, MIN_SLOTS)) {
            this._allocate(expected);
            return;
        }
        this.size = 0;
        this._generation = (this._generation + 1) >>> 0;
        if (this._generation === 0) {
            this._stamps.fill(0);
            this._generation = 1;
        }
    }

    // Adds the triple; true when it was not there yet.
    add(a, b, c) {
        if ((this.size + 1) * 2 > this._stamps.length) this._grow();
        const keys = this._keys;
        const stamps = this._stamps;
        const generation = this._generation;
        let h = Math.imul(a, 0x9e3779b1) ^ Math.imul(b ^ (b >>> 15), 0x85ebca77) ^ Math.imul(c, 0xc2b2ae3d);
        h ^= h >>> 16;
        h = Math.imul(h, 0x7feb352d);
        h ^= h >>> 15;
        let slot = h & this._mask;
        while (stamps[slot] === generation) {
            const at = slot * 3;
            if (keys[at] === a && keys[at + 1] === b && keys[at + 2] === c) return false;
            slot = (slot + 1) & this._mask;
        }
        stamps[slot] = generation;
        const at = slot * 3;
        keys[at] = a;
        keys[at + 1] = b;
        keys[at + 2] = c;
        this.size++;
        return true;
    }

    _grow() {
        const keys = this._keys;
        const stamps = this._stamps;
        const generation = this._generation;
        this._allocate(stamps.length);
        for (let slot = 0; slot < stamps.length; slot++) {
            if (stamps[slot] === generation) this.add(keys[slot * 3], keys[slot * 3 + 1], keys[slot * 3 + 2]);
        }
    }
}
