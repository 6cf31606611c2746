// The small event emitter both engine adapters share, with their end of life.
export class Emitter {
    constructor() {
        this._listeners = new Map();
        // Set once the engine is gone; late answers from the network must then do nothing.
        this.destroyed = false;
    }

    on(type, listener) {
        if (!this._listeners.has(type)) this._listeners.set(type, []);
        this._listeners.get(type).push(listener);
        return this;
    }

    fire(type, ...args) {
        for (const listener of this._listeners.get(type) || []) listener(...args);
    }

    markDestroyed() {
        this.destroyed = true;
        this._listeners.clear();
    }
}
