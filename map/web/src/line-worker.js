import { paintLines } from './overlay/paint-lines.js';

// The page's helper thread: paints the lower rows of the contact overlay while the page paints
// the upper ones (see LineHelper).
self.onmessage = ({ data }) => {
    const { id, plan, top, bottom } = data;
    try {
        const pixels = new Uint32Array(plan.width * (bottom - top));
        paintLines(plan, pixels, top, bottom);
        self.postMessage({ id, pixels }, [pixels.buffer]);
    } catch (error) {
        self.postMessage({ id, error: String(error) });
    }
};
