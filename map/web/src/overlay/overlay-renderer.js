import { ensureCapacity } from './growable.js';
import { clipSegment } from './line-raster.js';
import { MarkerGrid } from './marker-grid.js';
import { MarkerSprite } from './marker-sprite.js';
import { PixelSet } from './pixel-set.js';

// World sizes in pixels (256 * 2^zoom) below which markers are drawn as the small dot: zoom 3.
const SMALL_MARKERS_BELOW = 2048;

// Works out every line and marker of an ElementStore to paint for one view, and paints the
// markers (paintLines paints the lines).
//
// Each element is projected with the view's scale and shift, in every world copy that the view
// shows, clipped, and rounded to pixels. Elements that would paint the same pixels as a later one
// (same pixel ends and width, whatever the colour) are skipped, walking backwards so that the
// picture equals drawing everything in order: with a busy log most lines collapse onto a few
// thousand distinct ones.
export class OverlayRenderer {
    constructor() {
        this.grid = new MarkerGrid();
        // Smaller dots while the whole world is in view, where markers crowd each other.
        this._worldSprite = new MarkerSprite({ radius: 2.5, rim: 1 });
        this._sprite = new MarkerSprite();
        this._seen = new PixelSet();
        this._lines = new Int32Array(5 * 1024);
        this._markers = new Int32Array(3 * 1024);
        this._clip = new Float64Array(4);
    }

    // What a picture width x height of `view` holds: {lines, count, colors, widths, width,
    // height} for paintLines, and the marker stamps for paintMarkers. Also fills the hover grid.
    plan(store, view, width, height) {
        const lines = this._planLines(store, view, width, height);
        const markers = this._planMarkers(store, view, width, height);
        return { ...lines, markers };
    }

    paintMarkers({ markers, width, height }, pixels) {
        const { stamps, count, sprite } = markers;
        for (let n = count - 1; n >= 0; n--) sprite.stamp(pixels, width, height, stamps[n * 3], stamps[n * 3 + 1]);
    }

    _planLines(store, { size, originX, originY }, width, height) {
        const segments = store.segments;
        const styles = store.segmentStyles;
        const { colors, widths } = store.palette;
        const maxX = width - 1;
        const maxY = height - 1;
        const clip = this._clip;
        const seen = this._seen;
        seen.clear(Math.min(store.segmentCount, 1 << 22));
        let kept = this._lines;
        let count = 0;

        for (let i = store.segmentCount - 1; i >= 0; i--) {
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
                // Keyed by width, not colour: a later line over the same pixels hides an earlier one.
                if (!seen.add(ax | (ay << 16), bx | (by << 16), reach)) continue;
                if (count * 5 + 5 > kept.length) kept = this._lines = ensureCapacity(kept, count * 5 + 5);
                const k = count * 5;
                kept[k] = ax;
                kept[k + 1] = ay;
                kept[k + 2] = bx;
                kept[k + 3] = by;
                kept[k + 4] = style;
                count++;
            }
        }
        return { lines: kept, count, colors, widths, width, height };
    }

    _planMarkers(store, { size, originX, originY }, width, height) {
        const markers = store.markers;
        const sprite = size < SMALL_MARKERS_BELOW ? this._worldSprite : this._sprite;
        const reach = sprite.reach;
        const seen = this._seen;
        seen.clear(Math.min(store.markerCount, 1 << 22));
        let kept = this._markers;
        let count = 0;

        for (let i = store.markerCount - 1; i >= 0; i--) {
            const x = markers[i * 2] * size - originX;
            const y = markers[i * 2 + 1] * size - originY;
            if (!(y >= -reach && y <= height + reach)) continue;
            const firstCopy = Math.ceil((-reach - x) / size);
            const lastCopy = Math.floor((width + reach - x) / size);
            for (let copy = firstCopy; copy <= lastCopy; copy++) {
                const px = Math.round(x + copy * size);
                const py = Math.round(y);
                if (!seen.add(px, py, 0)) continue;
                if (count * 3 + 3 > kept.length) kept = this._markers = ensureCapacity(kept, count * 3 + 3);
                kept[count * 3] = px;
                kept[count * 3 + 1] = py;
                kept[count * 3 + 2] = i;
                count++;
            }
        }

        this.grid.reset(width, height);
        for (let n = count - 1; n >= 0; n--) this.grid.add(kept[n * 3], kept[n * 3 + 1], kept[n * 3 + 2]);
        this.grid.build();
        return { stamps: kept, count, sprite };
    }
}
