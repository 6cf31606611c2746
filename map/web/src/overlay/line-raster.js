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

// A one-pixel line, stepping along its long axis with the short axis in 16.16 fixed point: no
// branch per pixel, unlike Bresenham's error term. Only rows top..bottom-1 are painted, into a
// buffer whose first row is `top`, so that two threads can share a picture and paint exactly
// the pixels one would. Both ends must lie inside the picture (fewer than 32768 rows): this is
// the innermost loop of a redraw and checks nothing per pixel.
export function drawThinLine(pixels, stride, x0, y0, x1, y1, color, top, bottom) {
    const dx = x1 - x0;
    const dy = y1 - y0;
    const longX = dx < 0 ? -dx : dx;
    const longY = dy < 0 ? -dy : dy;
    let first = 0;
    if (longX >= longY) {
        if (longX === 0) {
            if (y0 >= top && y0 < bottom) pixels[(y0 - top) * stride + x0] = color;
            return;
        }
        const slope = Math.round((dy * 65536) / longX);
        const start = (y0 << 16) + 32768;
        // The steps i whose row, (start + i * slope) >> 16, lies in [top, bottom).
        const low = (top << 16) - start;
        const high = (bottom << 16) - start;
        let last = longX;
        if (slope > 0) {
            first = Math.max(0, Math.ceil(low / slope));
            last = Math.min(last, Math.ceil(high / slope) - 1);
        } else if (slope < 0) {
            first = Math.max(0, Math.floor(high / slope) + 1);
            last = Math.min(last, Math.floor(low / slope));
        } else if (low > 0 || high <= 0) {
            return;
        }
        const step = dx < 0 ? -1 : 1;
        let x = x0 + first * step;
        let y = start + first * slope;
        const base = top * stride;
        for (let i = first; i <= last; i++) {
            pixels[(y >> 16) * stride - base + x] = color;
            x += step;
            y += slope;
        }
    } else {
        const slope = Math.round((dx * 65536) / longY);
        let last = longY;
        if (dy > 0) {
            first = Math.max(0, top - y0);
            last = Math.min(last, bottom - 1 - y0);
        } else {
            first = Math.max(0, y0 - bottom + 1);
            last = Math.min(last, y0 - top);
        }
        const step = dy < 0 ? -stride : stride;
        let x = (x0 << 16) + 32768 + first * slope;
        let row = (y0 - top) * stride + first * step;
        for (let i = first; i <= last; i++) {
            pixels[row + (x >> 16)] = color;
            row += step;
            x += slope;
        }
    }
}

// A wider line: `width` one-pixel lines side by side across its long axis, each clipped again to
// the picture (width x height) since the outer ones may leave it. Rows as for drawThinLine;
// `clip` is scratch space for four numbers.
export function drawWideLine(pixels, stride, height, x0, y0, x1, y1, color, lineWidth, top, bottom, clip) {
    const alongX = Math.abs(x1 - x0) >= Math.abs(y1 - y0);
    const first = -((lineWidth - 1) >> 1);
    for (let offset = first; offset < first + lineWidth; offset++) {
        const ox = alongX ? 0 : offset;
        const oy = alongX ? offset : 0;
        if (!clipSegment(x0 + ox, y0 + oy, x1 + ox, y1 + oy, stride - 1, height - 1, clip)) continue;
        drawThinLine(pixels, stride, Math.round(clip[0]), Math.round(clip[1]), Math.round(clip[2]), Math.round(clip[3]), color, top, bottom);
    }
}
