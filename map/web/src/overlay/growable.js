// Typed arrays that double when full.

export function ensureCapacity(array, needed) {
    if (needed <= array.length) return array;
    let length = Math.max(16, array.length);
    while (length < needed) length *= 2;
    const grown = new array.constructor(length);
    grown.set(array);
    return grown;
}
