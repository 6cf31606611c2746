// Line styles shared by every message: each message brings its own small palette, which is
// folded into this one so that a line's style index stays valid across messages.

const FALLBACK_COLOR = 0xff000000; // opaque black
const MAX_WIDTH = 8;

// "#RRGGBB" as the little-endian RGBA word that ImageData's Uint32Array view expects.
export function packCssColor(css) {
    const match = /^#([0-9a-fA-F]{6})$/.exec(typeof css === 'string' ? css.trim() : '');
    if (!match) return FALLBACK_COLOR;
    const rgb = parseInt(match[1], 16);
    const r = (rgb >> 16) & 0xff;
    const g = (rgb >> 8) & 0xff;
    const b = rgb & 0xff;
    return (0xff000000 | (b << 16) | (g << 8) | r) >>> 0;
}

function cleanWidth(width) {
    const w = Math.round(Number(width));
    return Number.isFinite(w) ? Math.max(1, Math.min(MAX_WIDTH, w)) : 1;
}

export class Palette {
    constructor() {
        this.colors = [];
        this.widths = [];
        this.dashes = [];
        this._index = new Map();
    }

    get size() {
        return this.colors.length;
    }

    // Index of the style [css colour, width, dashed?], added if new; only `true` dashes.
    intern(entry) {
        const list = Array.isArray(entry) ? entry : [];
        const color = packCssColor(list[0]);
        const width = cleanWidth(list[1]);
        const dashed = list[2] === true;
        const key = (color * 16 + width) * 2 + (dashed ? 1 : 0);
        let index = this._index.get(key);
        if (index === undefined) {
            index = this.colors.length;
            this.colors.push(color);
            this.widths.push(width);
            this.dashes.push(dashed);
            this._index.set(key, index);
        }
        return index;
    }

    // Maps a message's palette onto this one; an empty palette maps to the fallback style.
    internAll(entries) {
        const list = Array.isArray(entries) && entries.length ? entries : [null];
        const map = new Uint16Array(list.length);
        for (let i = 0; i < list.length; i++) map[i] = this.intern(list[i]);
        return map;
    }
}
