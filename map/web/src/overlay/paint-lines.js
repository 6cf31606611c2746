import { drawThinLine, drawWideLine } from './line-raster.js';

// Paints planned lines into rows top..bottom-1 of a picture `width` x `height`; `pixels` holds
// just those rows. lines: Int32Array of x0, y0, x1, y1, style per line, listed last-drawn first.
// Shared by the page and its helper thread, which paint different rows of the same picture.
export function paintLines({ lines, count, colors, widths, width, height }, pixels, top, bottom) {
    const clip = new Float64Array(4);
    for (let n = count - 1; n >= 0; n--) {
        const k = n * 5;
        const style = lines[k + 4];
        if (widths[style] === 1) {
            drawThinLine(pixels, width, lines[k], lines[k + 1], lines[k + 2], lines[k + 3], colors[style], top, bottom);
        } else {
            drawWideLine(pixels, width, height, lines[k], lines[k + 1], lines[k + 2], lines[k + 3], colors[style],
                widths[style], top, bottom, clip);
        }
    }
}

// The row that splits the painting of `lines` into two halves of about equal work, counting a
// line's pixels as spread evenly over the rows it spans.
export function balancedRow({ lines, count, height }) {
    const work = new Float64Array(height + 1);
    for (let n = 0; n < count; n++) {
        const k = n * 5;
        const y0 = Math.min(lines[k + 1], lines[k + 3]);
        const y1 = Math.max(lines[k + 1], lines[k + 3]);
        const pixels = Math.max(Math.abs(lines[k + 2] - lines[k]), y1 - y0) + 1;
        const perRow = pixels / (y1 - y0 + 1);
        work[y0] += perRow;
        work[y1 + 1] -= perRow;
    }
    let total = 0;
    let rate = 0;
    for (let row = 0; row < height; row++) total += rate += work[row];
    if (total <= 0) return height;
    let done = 0;
    rate = 0;
    for (let row = 0; row < height; row++) {
        done += rate += work[row];
        if (done * 2 >= total) return row + 1;
    }
    return height;
}
