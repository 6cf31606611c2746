import countries110 from 'world-atlas/countries-110m.json';
import countries50 from 'world-atlas/countries-50m.json';
import land110 from 'world-atlas/land-110m.json';
import land50 from 'world-atlas/land-50m.json';
import { atlasShapes } from './atlas-shapes.js';

// From this zoom on the finer (1:50m) outlines are drawn; decoded on first use.
const DETAIL_ZOOM = 3;
// A point closer than this to the last one drawn (in pixels) adds nothing visible.
const MIN_STEP = 0.7;

const STYLE = {
    sea: '#aad3df',
    land: '#f2efe9',
    coast: '#7fa6b5',
    border: '#a99bb3',
};

// The world with no network: Natural Earth land and country borders drawn with the engine's
// own projection on a canvas under the tiles, redrawn on every view change. Tiles that load
// cover it; tiles that fail leave it showing.
export class OfflineBasemap {
    constructor(canvas) {
        this.canvas = canvas;
        this._context = canvas.getContext('2d');
        this._coarse = null;
        this._detailed = null;
    }

    // Decodes the finer outlines ahead of the first zoom that needs them.
    prepareDetail() {
        this._shapes(Infinity);
    }

    _shapes(size) {
        if (size >= 256 * 2 ** DETAIL_ZOOM) return (this._detailed ||= atlasShapes(land50, countries50));
        return (this._coarse ||= atlasShapes(land110, countries110));
    }

    draw(view) {
        const ratio = window.devicePixelRatio || 1;
        const width = Math.round(view.width * ratio);
        const height = Math.round(view.height * ratio);
        if (this.canvas.width !== width || this.canvas.height !== height) {
            this.canvas.width = width;
            this.canvas.height = height;
        }
        const ctx = this._context;
        ctx.setTransform(1, 0, 0, 1, 0, 0);
        ctx.fillStyle = STYLE.sea;
        ctx.fillRect(0, 0, width, height);
        ctx.setTransform(ratio, 0, 0, ratio, 0, 0);

        const { land, borders } = this._shapes(view.size);
        ctx.beginPath();
        this._trace(land, view);
        ctx.fillStyle = STYLE.land;
        ctx.fill('evenodd');
        ctx.lineWidth = 0.8;
        ctx.strokeStyle = STYLE.coast;
        ctx.stroke();

        ctx.beginPath();
        this._trace(borders, view);
        ctx.lineWidth = 0.8;
        ctx.strokeStyle = STYLE.border;
        ctx.stroke();
    }

    // Adds every path of `shapes` that the view shows, in each world copy, to the current path.
    _trace({ coords, starts, boxes, closed }, { size, originX, originY, width, height }) {
        const ctx = this._context;
        const paths = starts.length - 1;
        for (let p = 0; p < paths; p++) {
            const top = boxes[p * 4 + 1] * size - originY;
            const bottom = boxes[p * 4 + 3] * size - originY;
            if (bottom < 0 || top > height) continue;
            const left = boxes[p * 4] * size - originX;
            const right = boxes[p * 4 + 2] * size - originX;
            const firstCopy = Math.ceil(-right / size);
            const lastCopy = Math.floor((width - left) / size);
            for (let copy = firstCopy; copy <= lastCopy; copy++) {
                const shift = copy * size - originX;
                let lastX = coords[starts[p] * 2] * size + shift;
                let lastY = coords[starts[p] * 2 + 1] * size - originY;
                ctx.moveTo(lastX, lastY);
                for (let i = starts[p] + 1; i < starts[p + 1]; i++) {
                    const x = coords[i * 2] * size + shift;
                    const y = coords[i * 2 + 1] * size - originY;
                    if (Math.abs(x - lastX) + Math.abs(y - lastY) < MIN_STEP) continue;
                    ctx.lineTo(x, y);
                    lastX = x;
                    lastY = y;
                }
                if (closed) ctx.closePath();
            }
        }
    }
}
