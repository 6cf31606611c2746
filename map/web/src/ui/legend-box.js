const COLOR = /^#[0-9a-fA-F]{6}$/;

// The band legend at the bottom left: a swatch (dashed for what is drawn dashed), the label and
// the count per entry, hidden when there are no entries; a small button folds it away and back.
export class LegendBox {
    constructor(element) {
        this.element = element;
        this._toggle = document.createElement('button');
        this._toggle.type = 'button';
        this._toggle.className = 'legend-toggle';
        this._list = document.createElement('ul');
        this._list.className = 'legend-list';
        this._folded = false;
        this._toggle.addEventListener('click', () => this._fold(!this._folded));
        element.append(this._toggle, this._list);
        this._fold(false);
        this.show([]);
    }

    _fold(folded) {
        this._folded = folded;
        this._list.hidden = folded;
        this._toggle.textContent = folded ? 'Legend ▸' : 'Legend ▾';
        this._toggle.setAttribute('aria-expanded', String(!folded));
    }

    // entries: [{label, color: "#RRGGBB", count, dashed?: true}]
    show(entries) {
        const list = Array.isArray(entries) ? entries : [];
        this._list.replaceChildren(...list.map((entry) => {
            const item = document.createElement('li');
            const swatch = document.createElement('span');
            swatch.className = entry?.dashed === true ? 'legend-swatch dashed' : 'legend-swatch';
            if (COLOR.test(entry?.color)) swatch.style.setProperty('--swatch', entry.color);
            const label = document.createElement('span');
            label.className = 'legend-label';
            label.textContent = entry?.label == null ? '' : String(entry.label);
            const count = document.createElement('span');
            count.className = 'legend-count';
            count.textContent = Number.isFinite(entry?.count) ? String(entry.count) : '';
            item.append(swatch, label, count);
            return item;
        }));
        this.element.hidden = list.length === 0;
    }
}
