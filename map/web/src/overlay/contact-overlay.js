import { OverlayRenderer } from './overlay-renderer.js';

// The canvas of the map's layers above the tiles: one putImageData per redraw. Between redraws a CSS
// transform carries the last picture along with the view (a view change is a scale and a shift
// of the unit square), so panning stays smooth even when a redraw takes longer than a frame.
export class ContactOverlay {
    constructor(canvas) {
        this.canvas = canvas;
        this._context = canvas.getContext('2d');
        this._renderer = new OverlayRenderer();
        this._image = null;
        this._pixels = null;
        this._drawn = null; // the view of the picture on the canvas
        this._shift = { scale: 1, x: 0, y: 0 };
        this.lastDrawMs = 0;
        this.drawnAt = 0; // performance.now() at the end of the last redraw
    }

    get drawnView() {
        return this._drawn;
    }

    // layers: ElementStores, bottom first.
    draw(layers, view) {
        const started = performance.now();
        const width = Math.max(1, Math.round(view.width));
        const height = Math.max(1, Math.round(view.height));
        if (!this._image || this._image.width !== width || this._image.height !== height) {
            this.canvas.width = width;
            this.canvas.height = height;
            this._image = this._context.createImageData(width, height);
            this._pixels = new Uint32Array(this._image.data.buffer);
        }
        const counts = this._renderer.render(layers, view, { pixels: this._pixels, width, height });
        this._context.putImageData(this._image, 0, 0);
        this._drawn = view;
        this._setShift(1, 0, 0);
        this.drawnAt = performance.now();
        this.lastDrawMs = this.drawnAt - started;
        return counts;
    }

    // Moves the last picture to where `view` shows it.
    follow(view) {
        const drawn = this._drawn;
        if (!drawn) return;
        const scale = view.size / drawn.size;
        this._setShift(scale, scale * drawn.originX - view.originX, scale * drawn.originY - view.originY);
    }

    _setShift(scale, x, y) {
        this._shift = { scale, x, y };
        this.canvas.style.transform = scale === 1 && x === 0 && y === 0 ? '' : `matrix(${scale}, 0, 0, ${scale}, ${x}, ${y})`;
    }

    // The marker under container pixel (x, y), topmost layer first: {layer, index} or null.
    markerAt(x, y, radius) {
        const { scale, x: dx, y: dy } = this._shift;
        return this._renderer.markerAt((x - dx) / scale, (y - dy) / scale, radius / scale);
    }
}
