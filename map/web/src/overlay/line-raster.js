// Lines rasterised straight into an RGBA pixel buffer (a Uint32Array over ImageData): far
// cheaper than stroking a canvas path per line when there are hundreds of thousands of them.

// Clips the segment to [0, maxX] x [0, maxY] (Liang-Barsky). Writes the clipped ends to `out`
// and answers false when nothing of it is inside. Unrolled: it runs once per line per redraw.
export function clipSegment(x0, y0, x1, y1, maxX, maxY, out) {
    const dx = x1 - x0;
    const dy = y1 - y0;
    let t0 = 0;
    let t1 = 1;
    if (dx === 0) {
        if (x0 < 0 || x0 > maxX) return false;
    } else {
        // Parameters where the line meets x = 0 and x = maxX.
        const a = -x0 / dx;
        const b = (maxX - x0) / dx;
        const enter = dx > 0 ? a : b;
        const leave = dx > 0 ? b : a;
        if (enter > t0) t0 = enter;
        if (leave < t1) t1 = leave;
    }
    if (dy === 0) {
        if (y0 < 0 || y0 > maxY) return false;
    } else {
        const a = -y0 / dy;
        const b = (maxY - y0) / dy;
        const enter = dy > 0 ? a : b;
        const leave = dy > 0 ? b : a;
        if (enter > t0) t0 = enter;
        if (leave < t1) t1 = leave;
    }
    if (!(t0 <= t1)) return false;
    out[0] = x0 + t0 * dx;
    out[1] = y0 + t0 * dy;
    out[2] = x0 + t1 * dx;
    out[3] = y0 + t1 * dy;
    return true;
}

// Pixels `from` to `to` of a one-pixel line, counted along its long axis from (x0, y0), stepping
// with the short axis in 16.16 fixed point: no branch per pixel, unlike Bresenham's error term.
// Both ends must lie inside the buffer (fewer than 32768 rows): this is the innermost loop of a
// redraw and checks nothing. The `| 0`s keep the loops in int32 arithmetic: without them V8 runs
// them a third slower.
function drawSpan(pixels, stride, x0, y0, x1, y1, color, from, to) {
    const dx = x1 - x0;
    const dy = y1 - y0;
    const longX = dx < 0 ? -dx : dx;
    const longY = dy < 0 ? -dy : dy;
    if (longX >= longY) {
        if (longX === 0) {
            pixels[y0 * stride + x0] = color;
            return;
        }
        const slope = Math.round((dy * 65536) / longX);
        const step = dx < 0 ? -1 : 1;
        let y = ((y0 << 16) + 32768 + from * slope) | 0;
        let x = (x0 + from * step) | 0;
        for (let n = (to - from) | 0; n >= 0; n--) {
            pixels[(y >> 16) * stride + x] = color;
            x += step;
            y += slope;
        }
    } else {
        const slope = Math.round((dx * 65536) / longY);
        const step = dy < 0 ? -stride : stride;
        let x = ((x0 << 16) + 32768 + from * slope) | 0;
        let row = ((y0 + (dy < 0 ? -from : from)) * stride) | 0;
        for (let n = (to - from) | 0; n >= 0; n--) {
            pixels[row + (x >> 16)] = color;
            row += step;
            x += slope;
        }
    }
}

export function drawThinLine(pixels, stride, x0, y0, x1, y1, color) {
    drawSpan(pixels, stride, x0, y0, x1, y1, color, 0, Math.max(Math.abs(x1 - x0), Math.abs(y1 - y0)));
}

// Dashes of DASH_ON pixels with DASH_OFF between them, along the long axis.
export const DASH_ON = 4;
export const DASH_OFF = 3;
const DASH_PERIOD = DASH_ON + DASH_OFF;

// A dashed one-pixel line: the pixels of the solid one whose long-axis coordinate plus that
// axis's `phase` ({x, y}) falls on a dash. Tying the dashes to the map instead of to the line's
// clipped ends keeps them from crawling along the line while the view pans, and keeps the
// strands of a wide line in step.
export function drawDashedThinLine(pixels, stride, x0, y0, x1, y1, color, phase) {
    const alongX = Math.abs(x1 - x0) >= Math.abs(y1 - y0);
    const start = alongX ? x0 : y0;
    const end = alongX ? x1 : y1;
    const step = end < start ? -1 : 1;
    const last = (end - start) * step;
    // Pixel i of the line lies at start + i * step; the first i that begins a dash, maybe before 0.
    const into = (((start + (alongX ? phase.x : phase.y)) % DASH_PERIOD) + DASH_PERIOD) % DASH_PERIOD;
    let from = step > 0 ? -into : into - DASH_ON + 1;
    for (; from <= last; from += DASH_PERIOD) {
        const to = Math.min(last, from + DASH_ON - 1);
        if (to >= 0) drawSpan(pixels, stride, x0, y0, x1, y1, color, Math.max(0, from), to);
    }
}

// A wider line: `width` one-pixel lines side by side across its long axis, each clipped again
// since the outer ones may leave the buffer. `clip` is scratch space for four numbers; `dash` is
// the phase of a dashed line, or null for a solid one.
export function drawWideLine(pixels, stride, rows, x0, y0, x1, y1, color, width, clip, dash = null) {
    const alongX = Math.abs(x1 - x0) >= Math.abs(y1 - y0);
    const first = -((width - 1) >> 1);
    for (let offset = first; offset < first + width; offset++) {
        const ox = alongX ? 0 : offset;
        const oy = alongX ? offset : 0;
        if (!clipSegment(x0 + ox, y0 + oy, x1 + ox, y1 + oy, stride - 1, rows - 1, clip)) continue;
        const ax = Math.round(clip[0]);
        const ay = Math.round(clip[1]);
        const bx = Math.round(clip[2]);
        const by = Math.round(clip[3]);
        if (dash) drawDashedThinLine(pixels, stride, ax, ay, bx, by, color, dash);
        else drawThinLine(pixels, stride, ax, ay, bx, by, color);
    }
}
