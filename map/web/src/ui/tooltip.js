const OFFSET = 14;

// The title of the marker under the pointer, as plain text beside it.
export class Tooltip {
    constructor(element) {
        this.element = element;
        this.element.hidden = true;
    }

    // (x, y): pointer position in the container; bounds: the container's size.
    show(text, x, y, bounds) {
        if (!text) {
            this.hide();
            return;
        }
        if (this.element.textContent !== text) this.element.textContent = text;
        this.element.hidden = false;
        const { offsetWidth: w, offsetHeight: h } = this.element;
        const left = x + OFFSET + w > bounds.width ? Math.max(0, x - OFFSET - w) : x + OFFSET;
        const top = y + OFFSET + h > bounds.height ? Math.max(0, y - OFFSET - h) : y + OFFSET;
        this.element.style.transform = `translate(${left}px, ${top}px)`;
    }

    hide() {
        this.element.hidden = true;
    }
}
