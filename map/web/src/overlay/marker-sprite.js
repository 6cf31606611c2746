import { packCssColor } from './palette.js';

// A marker is a small pre-rendered dot with a dark rim, or with `hollow` only the rim, stamped
// pixel by pixel: no canvas call per marker. Edge pixels keep their coverage as alpha so that the
// dot stays round; a hollow one leaves its centre as it finds it.

const SUBSAMPLES = 4;

function channel(word, shift) {
    return (word >>> shift) & 0xff;
}

// Source-over of an opaque colour at `alpha` onto a non-premultiplied RGBA word. The two common
// cases, an empty or an opaque pixel below, stay in integer arithmetic.
export function blendOver(dst, color, alpha) {
    const below = dst >>> 24;
    if (below === 0) return ((color & 0xffffff) | (alpha << 24)) >>> 0;
    if (below === 255) {
        const rest = 255 - alpha;
        const rb = (((color & 0xff00ff) * alpha + (dst & 0xff00ff) * rest + 0x800080) >>> 8) & 0xff00ff;
        const g = (((color & 0xff00) * alpha + (dst & 0xff00) * rest + 0x8000) >>> 8) & 0xff00;
        return (0xff000000 | rb | g) >>> 0;
    }
    const a = alpha / 255;
    const keep = (below / 255) * (1 - a);
    const outA = a + keep;
    const r = Math.round((channel(color, 0) * a + channel(dst, 0) * keep) / outA);
    const g = Math.round((channel(color, 8) * a + channel(dst, 8) * keep) / outA);
    const b = Math.round((channel(color, 16) * a + channel(dst, 16) * keep) / outA);
    return ((Math.round(outA * 255) << 24) | (b << 16) | (g << 8) | r) >>> 0;
}

export class MarkerSprite {
    constructor({ radius = 3.5, rim = 1.2, fill = '#e0412b', outline = '#1b1b1b', hollow = false } = {}) {
        const fillWord = packCssColor(fill);
        const rimWord = packCssColor(outline);
        this.reach = Math.ceil(radius);
        const opaque = [];
        const edge = [];
        for (let py = -this.reach; py <= this.reach; py++) {
            for (let px = -this.reach; px <= this.reach; px++) {
                let covered = 0;
                let rimSamples = 0;
                for (let sy = 0; sy < SUBSAMPLES; sy++) {
                    for (let sx = 0; sx < SUBSAMPLES; sx++) {
                        const d = Math.hypot(px + (sx + 0.5) / SUBSAMPLES - 0.5, py + (sy + 0.5) / SUBSAMPLES - 0.5);
                        const onRim = d <= radius && d > radius - rim;
                        if (onRim) rimSamples++;
                        if (onRim || (d <= radius && !hollow)) covered++;
                    }
                }
                if (!covered) continue;
                const f = rimSamples / covered;
                const mix = (shift) => Math.round(channel(rimWord, shift) * f + channel(fillWord, shift) * (1 - f));
                const color = (0xff000000 | (mix(16) << 16) | (mix(8) << 8) | mix(0)) >>> 0;
                const alpha = Math.round((covered * 255) / (SUBSAMPLES * SUBSAMPLES));
                (alpha === 255 ? opaque : edge).push({ px, py, color, alpha });
            }
        }
        // Opaque pixels first: they are plain stores.
        const all = opaque.concat(edge);
        this.opaqueCount = opaque.length;
        this.count = all.length;
        this.dx = Int8Array.from(all, (p) => p.px);
        this.dy = Int8Array.from(all, (p) => p.py);
        this.colors = Uint32Array.from(all, (p) => p.color);
        this.alphas = Uint8Array.from(all, (p) => p.alpha);
        // For edge pixels over an opaque one, the usual case: colour times alpha, ready to add.
        this._redBlue = Uint32Array.from(all, (p) => (p.color & 0xff00ff) * p.alpha);
        this._green = Uint32Array.from(all, (p) => (p.color & 0xff00) * p.alpha);
        this._rest = Uint32Array.from(all, (p) => 255 - p.alpha);
        this._stride = -1;
        this._offsets = new Int32Array(this.count);
    }

    _offsetsFor(stride) {
        if (stride !== this._stride) {
            for (let i = 0; i < this.count; i++) this._offsets[i] = this.dy[i] * stride + this.dx[i];
            this._stride = stride;
        }
        return this._offsets;
    }

    stamp(pixels, stride, rows, x, y) {
        const reach = this.reach;
        const { colors, alphas, count, opaqueCount } = this;
        if (x >= reach && y >= reach && x < stride - reach && y < rows - reach) {
            const offsets = this._offsetsFor(stride);
            const centre = y * stride + x;
            for (let i = 0; i < opaqueCount; i++) pixels[centre + offsets[i]] = colors[i];
            const { _redBlue: redBlue, _green: green, _rest: rest } = this;
            for (let i = opaqueCount; i < count; i++) {
                const at = centre + offsets[i];
                const below = pixels[at];
                if (below >>> 24 === 255) {
                    const r = rest[i];
                    pixels[at] = (0xff000000 | (((redBlue[i] + (below & 0xff00ff) * r + 0x800080) >>> 8) & 0xff00ff) |
                        (((green[i] + (below & 0xff00) * r + 0x8000) >>> 8) & 0xff00)) >>> 0;
                } else {
                    pixels[at] = blendOver(below, colors[i], alphas[i]);
                }
            }
            return;
        }
        for (let i = 0; i < count; i++) {
            const px = x + this.dx[i];
            const py = y + this.dy[i];
            if (px < 0 || px >= stride || py < 0 || py >= rows) continue;
            const at = py * stride + px;
            pixels[at] = i < opaqueCount ? colors[i] : blendOver(pixels[at], colors[i], alphas[i]);
        }
    }
}
