// A second thread for painting lines: the machines this runs on have few cores but more than one,
// and painting is most of a redraw. Answers null from create() where workers are unavailable;
// the page then paints everything itself.
export class LineHelper {
    static create(url) {
        try {
            return new LineHelper(new Worker(url));
        } catch (error) {
            console.error('Painting on one thread:', error);
            return null;
        }
    }

    constructor(worker) {
        this._worker = worker;
        this._pending = new Map();
        this._nextId = 1;
        this.broken = false;
        worker.onmessage = ({ data }) => {
            const pending = this._pending.get(data.id);
            this._pending.delete(data.id);
            if (!pending) return;
            if (data.pixels) pending.resolve(data.pixels);
            else pending.reject(new Error(data.error));
        };
        worker.onerror = (event) => {
            console.error('Painting thread failed:', event.message);
            this.broken = true;
            for (const pending of this._pending.values()) pending.reject(new Error('painting thread failed'));
            this._pending.clear();
        };
    }

    // Rows top..bottom-1 of the plan's lines, as a Uint32Array of those rows.
    paint({ lines, count, colors, widths, width, height }, top, bottom) {
        const id = this._nextId++;
        const own = lines.slice(0, count * 5);
        const plan = { lines: own, count, colors: Uint32Array.from(colors), widths: Uint8Array.from(widths), width, height };
        return new Promise((resolve, reject) => {
            this._pending.set(id, { resolve, reject });
            this._worker.postMessage({ id, plan, top, bottom }, [own.buffer]);
        });
    }
}
