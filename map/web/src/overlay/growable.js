// Typed arrays that double when full, and give the room back when far too big.

export function ensureCapacity(array, needed) {
    if (needed <= array.length) return array;
    let length = Math.max(16, array.length);
    while (length < needed) length *= 2;
    const grown = new array.constructor(length);
    grown.set(array);
    return grown;
}

// A fresh array of `minimum` entries when `array` has grown far past what is needed now: a big
// log's scratch space goes once a small one is drawn.
export function trimCapacity(array, needed, minimum) {
    return array.length > 4 * Math.max(needed, minimum) ? new array.constructor(minimum) : array;
}
