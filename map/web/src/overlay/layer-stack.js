import { WebMercator } from '../geo/projection.js';
import { ElementStore } from './element-store.js';

// The map's layers, bottom first, each with its own element store, all placed by one
// projection. The C++ side names the layers and their order when the page starts.
export class LayerStack {
    constructor({ projection = WebMercator } = {}) {
        this.projection = projection;
        this.ids = [];
        this.stores = [];
    }

    // Empty layers with these ids, bottom first, in place of everything held so far.
    reset(ids) {
        const list = Array.isArray(ids) ? ids.map(String) : [];
        if (new Set(list).size !== list.length) throw new TypeError(`Layer ids repeat: ${list.join(', ')}`);
        this.ids = list;
        this.stores = list.map(() => new ElementStore({ projection: this.projection }));
    }

    store(id) {
        const at = this.ids.indexOf(id);
        if (at < 0) throw new TypeError(`Unknown layer: ${id}`);
        return this.stores[at];
    }

    get lineCount() {
        return this.stores.reduce((sum, store) => sum + store.lineCount, 0);
    }

    get markerCount() {
        return this.stores.reduce((sum, store) => sum + store.markerCount, 0);
    }
}
