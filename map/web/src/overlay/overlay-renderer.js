import { ensureCapacity, trimCapacity } from './growable.js';
import { clipSegment, drawDashedThinLine, drawThinLine, drawWideLine } from './line-raster.js';
import { MarkerGrid } from './marker-grid.js';
import { MarkerSprite } from './marker-sprite.js';
import { PixelSet } from './pixel-set.js';

// World sizes in pixels (256 * 2^zoom) below which markers are drawn as the small dot: zoom 3.
const SMALL_MARKERS_BELOW = 2048;
const KEPT_LINES = 1024;
const KEPT_MARKERS = 1024;

// Paints the map's layers, each an ElementStore, into a pixel buffer for one view: bottom layer
// first, each layer's lines under its markers, leaving out what the layer's masks hide (and so
// the pointer finds no hidden marker either).
//
// Each element is projected with the view's scale and shift, in every world copy that the view
// shows, clipped, and rounded to pixels. Elements that would paint the same pixels as a later one
// of their layer (same pixel ends, width and dashes or hollowness, whatever the colour) are
// skipped, walking backwards so that the picture equals drawing everything in order: with a busy
// log most lines collapse onto a few thousand distinct ones.
export class OverlayRenderer {
    constructor() {
        // Smaller dots while the whole world is in view, where markers crowd each other; each
        // size filled, then hollow, so that a marker's hollow flag picks its sprite.
        this._worldSprites = [false, true].map((hollow) => new MarkerSprite({ radius: 2.5, rim: 1, hollow }));
        this._sprites = [false, true].map((hollow) => new MarkerSprite({ hollow }));
        this._grids = []; // per layer: where its markers were drawn
        this._seen = new PixelSet();
        this._kept = new Int32Array(5 * KEPT_LINES); // x0, y0, x1, y1, style of lines to draw
        this._keptMarkers = new Int32Array(3 * KEPT_MARKERS); // x, y, marker index
        this._clip = new Float64Array(4);
    }

    // layers: ElementStores, bottom first; target: {pixels: Uint32Array, width, height};
    // view: {size, originX, originY}. Answers the number of distinct lines and markers painted.
    render(layers, view, target) {
        // Scratch space is sized for the biggest layer, so that a small layer drawn after a big
        // one does not give back what the big one needs again next time.
        let segments = 0;
        let markerCount = 0;
        for (const store of layers) {
            segments = Math.max(segments, store.segmentCount);
            markerCount = Math.max(markerCount, store.markerCount);
        }
        // Each element is usually kept once, in one world copy.
        this._kept = trimCapacity(this._kept, 5 * segments, 5 * KEPT_LINES);
        this._keptMarkers = trimCapacity(this._keptMarkers, 3 * markerCount, 3 * KEPT_MARKERS);
        const expected = Math.min(Math.max(segments, markerCount), 1 << 22);
        while (this._grids.length < layers.length) this._grids.push(new MarkerGrid());
        this._grids.length = layers.length;
        target.pixels.fill(0);
        let lines = 0;
        let markers = 0;
        layers.forEach((store, layer) => {
            lines += this._renderLines(store, view, target, expected);
            markers += this._renderMarkers(store, view, target, expected, this._grids[layer]);
        });
        return { lines, markers };
    }

    // The marker drawn nearest to container pixel (x, y) in the topmost layer that has one
    // within `radius`, as {layer, index}, or null.
    markerAt(x, y, radius) {
        for (let layer = this._grids.length - 1; layer >= 0; layer--) {
            const index = this._grids[layer].nearest(x, y, radius);
            if (index >= 0) return { layer, index };
        }
        return null;
    }

    _renderLines(store, view, { pixels, width, height }, expected) {
        const { size, originX, originY } = view;
        const segments = store.segments;
        const styles = store.segmentStyles;
        const lineOf = store.segmentLines;
        const hidden = store.hiddenLines;
        const { colors, widths, dashes } = store.palette;
        // Dashes keep to the map's pixels, not to the ends of what is in view.
        const dash = { x: Math.round(originX), y: Math.round(originY) };
        const maxX = width - 1;
        const maxY = height - 1;
        const clip = this._clip;
        const seen = this._seen;
        seen.clear(expected);
        let kept = this._kept;
        let keptCount = 0;

        for (let i = store.segmentCount - 1; i >= 0; i--) {
            if (hidden.hidden(lineOf[i])) continue;
            const at = i * 4;
            const style = styles[i];
            const x0 = segments[at] * size - originX;
            const y0 = segments[at + 1] * size - originY;
            const x1 = segments[at + 2] * size - originX;
            const y1 = segments[at + 3] * size - originY;
            const reach = widths[style];
            if ((y0 < -reach && y1 < -reach) || (y0 > maxY + reach && y1 > maxY + reach)) continue;
            const left = x0 < x1 ? x0 : x1;
            const right = x0 < x1 ? x1 : x0;
            // World copies k with [left, right] + k * size overlapping the view.
            const firstCopy = Math.ceil((-reach - right) / size);
            const lastCopy = Math.floor((maxX + reach - left) / size);
            for (let copy = firstCopy; copy <= lastCopy; copy++) {
                const shift = copy * size;
                if (!clipSegment(x0 + shift, y0, x1 + shift, y1, maxX, maxY, clip)) continue;
                let ax = (clip[0] + 0.5) | 0;
                let ay = (clip[1] + 0.5) | 0;
                let bx = (clip[2] + 0.5) | 0;
                let by = (clip[3] + 0.5) | 0;
                // One orientation per pair of ends, so A-B and B-A count as the same line.
                if (bx < ax || (bx === ax && by < ay)) {
                    const tx = ax;
                    const ty = ay;
                    ax = bx;
                    ay = by;
                    bx = tx;
                    by = ty;
                }
                // Keyed by width and dashes, not colour: a later line over the same pixels hides an
                // earlier one, but a dashed one does not hide a solid one, nor the reverse.
                if (!seen.add(ax | (ay << 16), bx | (by << 16), reach * 2 + (dashes[style] ? 1 : 0))) continue;
                if (keptCount * 5 + 5 > kept.length) kept = this._kept = ensureCapacity(kept, keptCount * 5 + 5);
                const k = keptCount * 5;
                kept[k] = ax;
                kept[k + 1] = ay;
                kept[k + 2] = bx;
                kept[k + 3] = by;
                kept[k + 4] = style;
                keptCount++;
            }
        }

        for (let n = keptCount - 1; n >= 0; n--) {
            const k = n * 5;
            const style = kept[k + 4];
            if (widths[style] !== 1) {
                drawWideLine(pixels, width, height, kept[k], kept[k + 1], kept[k + 2], kept[k + 3], colors[style], widths[style], clip,
                    dashes[style] ? dash : null);
            } else if (dashes[style]) {
                drawDashedThinLine(pixels, width, kept[k], kept[k + 1], kept[k + 2], kept[k + 3], colors[style], dash);
            } else {
                drawThinLine(pixels, width, kept[k], kept[k + 1], kept[k + 2], kept[k + 3], colors[style]);
            }
        }
        return keptCount;
    }

    _renderMarkers(store, view, { pixels, width, height }, expected, grid) {
        const { size, originX, originY } = view;
        const { markers, hollow, hiddenMarkers } = store;
        const sprites = size < SMALL_MARKERS_BELOW ? this._worldSprites : this._sprites;
        const reach = sprites[0].reach;
        const seen = this._seen;
        seen.clear(expected);
        let kept = this._keptMarkers;
        let keptCount = 0;

        for (let i = store.markerCount - 1; i >= 0; i--) {
            if (hiddenMarkers.hidden(i)) continue;
            const x = markers[i * 2] * size - originX;
            const y = markers[i * 2 + 1] * size - originY;
            if (!(y >= -reach && y <= height + reach)) continue;
            const firstCopy = Math.ceil((-reach - x) / size);
            const lastCopy = Math.floor((width + reach - x) / size);
            for (let copy = firstCopy; copy <= lastCopy; copy++) {
                const px = Math.round(x + copy * size);
                const py = Math.round(y);
                if (!seen.add(px, py, hollow[i])) continue;
                if (keptCount * 3 + 3 > kept.length) kept = this._keptMarkers = ensureCapacity(kept, keptCount * 3 + 3);
                kept[keptCount * 3] = px;
                kept[keptCount * 3 + 1] = py;
                kept[keptCount * 3 + 2] = i;
                keptCount++;
            }
        }

        grid.reset(width, height);
        for (let n = keptCount - 1; n >= 0; n--) {
            const px = kept[n * 3];
            const py = kept[n * 3 + 1];
            const i = kept[n * 3 + 2];
            sprites[hollow[i]].stamp(pixels, width, height, px, py);
            grid.add(px, py, i);
        }
        grid.build();
        return keptCount;
    }
}
