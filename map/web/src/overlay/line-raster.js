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
// branch per pixel, unlike Bresenham's error term. Both ends must lie inside the buffer (fewer
// than 32768 rows): this is the innermost loop of a redraw and checks nothing.
export function drawThinLine(pixels, stride, x0, y0, x1, y1, color) {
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
        let y = (y0 << 16) + 32768;
        let x = x0;
        for (let i = 0; i <= longX; i++) {
            pixels[(y >> 16) * stride + x] = color;
            x += step;
            y += slope;
        }
    } else {
        const slope = Math.round((dx * 65536) / longY);
        const step = dy < 0 ? -stride : stride;
        let x = (x0 << 16) + 32768;
        let row = y0 * stride;
        for (let i = 0; i <= longY; i++) {
            pixels[row + (x >> 16)] = color;
            row += step;
            x += slope;
        }
    }
}

// A wider line: `width` one-pixel lines side by side across its long axis, each clipped again
// since the outer ones may leave the buffer. `clip` is scratch space for four numbers.
export function drawWideLine(pixels, stride, rows, x0, y0, x1, y1, color, width, clip) {
    const alongX = Math.abs(x1 - x0) >= Math.abs(y1 - y0);
    const first = -((width - 1) >> 1);
    for (let offset = first; offset < first + width; offset++) {
        const ox = alongX ? 0 : offset;
        const oy = alongX ? offset : 0;
        if (!clipSegment(x0 + ox, y0 + oy, x1 + ox, y1 + oy, stride - 1, rows - 1, clip)) continue;
        drawThinLine(pixels, stride, Math.round(clip[0]), Math.round(clip[1]), Math.round(clip[2]), Math.round(clip[3]), color);
    }
}
