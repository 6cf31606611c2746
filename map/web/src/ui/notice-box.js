// The small notice at the top of the map ("Bing needs an API key: showing the offline map").
// Text only; every change is reported (empty text when hidden).
export class NoticeBox {
    constructor(element, onChange) {
        this.element = element;
        this._onChange = onChange;
        this._text = '';
        element.hidden = true;
    }

    show(text) {
        const value = typeof text === 'string' ? text : '';
        if (value === this._text) return;
        this._text = value;
        this.element.textContent = value;
        this.element.hidden = !value;
        this._onChange(value);
    }
}
