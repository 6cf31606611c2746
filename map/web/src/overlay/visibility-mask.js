// Which elements of one kind in a layer are hidden: the bitset the C++ side sends, the first
// element in the lowest bit of byte 0. It covers only the elements the layer held when it came,
// so elements added later show until the next mask.
export class VisibilityMask {
    constructor(bits = null, covered = 0) {
        this._bits = bits;
        this._covered = bits ? Math.min(covered, bits.length * 8) : 0;
    }

    hidden(index) {
        return index < this._covered && ((this._bits[index >> 3] >> (index & 7)) & 1) === 1;
    }
}

export const SHOW_ALL = new VisibilityMask();
