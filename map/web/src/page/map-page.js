import { OfflineBasemap } from '../basemap/offline-basemap.js';
import { LeafletEngine } from '../engines/leaflet-engine.js';
import { OpenLayersEngine } from '../engines/ol-engine.js';
import { wrapLongitude } from '../geo/mercator.js';
import { WebMercator } from '../geo/projection.js';
import { ContactOverlay } from '../overlay/contact-overlay.js';
import { LayerStack } from '../overlay/layer-stack.js';
import { startBaseLayer } from '../services/base-layer.js';
import { serviceNamed } from '../services/services.js';
import { LegendBox } from '../ui/legend-box.js';
import { NoticeBox } from '../ui/notice-box.js';
import { Tooltip } from '../ui/tooltip.js';
import { applyMessage } from './page-ops.js';

const START_ZOOM = 2;
const MAX_ZOOM = 19;
// While the view is moving, an overlay redraw slower than this is done only now and then (at
// most a fifth of the time) and the last picture is carried along in between.
const LIVE_REDRAW_MS = 40;
const SLOW_REDRAW_SHARE = 5;
const HOVER_RADIUS = 6;

function element(tag, className, parent) {
    const node = document.createElement(tag);
    node.className = className;
    parent.appendChild(node);
    return node;
}

function sameView(a, b) {
    return !!a && !!b && a.size === b.size && a.originX === b.originX && a.originY === b.originY &&
        a.width === b.width && a.height === b.height;
}

// The map page: the engine for the service, the offline base map under it, the overlay of the
// map's layers above it, and the notice, legend and tooltip boxes; applies the C++ side's
// messages and reports back through `host`.
export class MapPage {
    constructor(root, host) {
        this.root = root;
        this.host = host;
        this.layers = new LayerStack({ projection: WebMercator });
        this.basemap = new OfflineBasemap(element('canvas', 'basemap', root));
        this._engineBox = element('div', 'engine', root);
        this.overlay = new ContactOverlay(document.createElement('canvas'));
        this.overlay.canvas.className = 'overlay';
        this.notice = new NoticeBox(element('div', 'notice', root), (text) => host.notice(text));
        this.legend = new LegendBox(element('div', 'legend', root));
        this.tooltip = new Tooltip(element('div', 'tooltip', root));
        this.engine = null;
        this._frame = 0;
        this._baseStale = false;
        this._overlayStale = false;
        this._moving = false;
        this._pointer = null; // {x, y} in container pixels, until reported
        this._listen();
    }

    // A message from the C++ side: apply it, paint, and once the frame is out say that it is
    // drawn, or what kept it from being drawn as asked.
    apply(message) {
        const failures = applyMessage(this, message);
        try {
            this._drawNow();
        } catch (error) {
            console.error('Drawing failed:', error);
            failures.push(`Drawing failed: ${error.message ?? error}`);
        }
        requestAnimationFrame(() => {
            if (failures.length) this.host.drawFailed(failures.join('\n'));
            else this.host.drawn(this.layers.lineCount, this.layers.markerCount);
        });
    }

    // The engine for the service, on layers that the caller has already reset.
    start({ service, key, keyFile, lat, lon }) {
        if (this.engine) this.engine.destroy();
        this._engineBox.replaceChildren();
        const known = serviceNamed(service);
        const Engine = known && known.engine === 'openlayers' ? OpenLayersEngine : LeafletEngine;
        const engine = new Engine(this._engineBox, { lat, lon, zoom: START_ZOOM, maxZoom: MAX_ZOOM });
        this.engine = engine;
        engine.insertOverlay(this.overlay.canvas);
        engine.on('viewchange', () => this._viewChanged());
        engine.on('viewend', () => this._viewEnded());
        this.notice.show('');
        requestIdleCallback(() => this.basemap.prepareDetail());
        startBaseLayer({ name: service, key, keyFile, engine, showNotice: (text) => this.notice.show(text) });
    }

    // A tooltip names the marker under the pointer: once markers go, it names nothing.
    clearLines(layer) {
        this.layers.store(layer).clearLines();
        this.tooltip.hide();
    }

    clearMarkers(layer) {
        this.layers.store(layer).clearMarkers();
        this.tooltip.hide();
    }

    // The marker under the tooltip may be one that goes.
    setMask(layer, mask) {
        this.layers.store(layer).setMask(mask);
        this.tooltip.hide();
    }

    // For a picture of the map: no controls, notices or tooltip, the legend without its button.
    setExportMode(on) {
        this.root.classList.toggle('exporting', on);
        this.tooltip.hide();
    }

    requireEngine() {
        if (!this.engine) throw new Error('No map yet: "init" must come first');
        return this.engine;
    }

    answerZoom(id) {
        let level = START_ZOOM;
        try {
            if (this.engine) level = this.engine.getZoom();
        } finally {
            this.host.zoomAnswer(id, level);
        }
    }

    _drawNow() {
        if (!this.engine) return;
        const view = this.engine.view();
        this.basemap.draw(view);
        this.overlay.draw(this.layers.stores, view);
        this._baseStale = false;
        this._overlayStale = false;
    }

    // moving: part of a user's pan or zoom, which ends with 'viewend'.
    _viewChanged(moving = true) {
        this._moving = moving;
        // The marker under the pointer has moved away; the next pointer report finds the new one.
        this.tooltip.hide();
        this._baseStale = true;
        this._overlayStale = true;
        this.overlay.follow(this.engine.view());
        this._schedule();
    }

    _viewEnded() {
        this._moving = false;
        const view = this.engine.view();
        if (!sameView(view, this.overlay.drawnView)) {
            this._overlayStale = true;
            this._schedule();
        }
        const centre = this.engine.unproject(view.width / 2, view.height / 2);
        this.host.viewChanged(centre.lat, wrapLongitude(centre.lon), this.engine.getZoom());
    }

    _schedule() {
        if (!this._frame) this._frame = requestAnimationFrame(() => this._onFrame());
    }

    _onFrame() {
        this._frame = 0;
        if (!this.engine) return;
        try {
            const view = this.engine.view();
            if (this._baseStale) {
                this.basemap.draw(view);
                this._baseStale = false;
            }
            if (this._overlayStale && this._overlayDue()) {
                this.overlay.draw(this.layers.stores, view);
                this._overlayStale = false;
            }
            // Not due yet: look again next frame, even if the view holds still meanwhile.
            if (this._overlayStale) this._schedule();
            if (this._pointer) this._reportPointer(view);
        } catch (error) {
            console.error('Redraw failed:', error);
        }
    }

    _overlayDue() {
        const cost = this.overlay.lastDrawMs;
        return !this._moving || cost < LIVE_REDRAW_MS || performance.now() - this.overlay.drawnAt > cost * SLOW_REDRAW_SHARE;
    }

    _reportPointer(view) {
        const { x, y } = this._pointer;
        this._pointer = null;
        const at = this.engine.unproject(x, y);
        this.host.mouseMove(at.lat, wrapLongitude(at.lon));
        const hit = this.overlay.markerAt(x, y, HOVER_RADIUS);
        const title = hit && this.layers.stores[hit.layer]?.titles[hit.index];
        this.tooltip.show(title ?? '', x, y, view);
    }

    _containerPoint(event) {
        const box = this.root.getBoundingClientRect();
        return { x: event.clientX - box.left, y: event.clientY - box.top };
    }

    _listen() {
        const box = this._engineBox;
        box.addEventListener('pointermove', (event) => {
            this._pointer = this._containerPoint(event);
            this._schedule();
        });
        box.addEventListener('pointerleave', () => {
            this._pointer = null;
            this.tooltip.hide();
        });
        box.addEventListener('dblclick', (event) => {
            if (!this.engine) return;
            const { x, y } = this._containerPoint(event);
            const at = this.engine.unproject(x, y);
            this.host.dblClick(at.lat, wrapLongitude(at.lon));
        });
        // Links inside the map's libraries (a provider's legal notice) never take the page away.
        this.root.addEventListener('click', (event) => {
            if (event.target instanceof Element && event.target.closest('a[href]')) event.preventDefault();
        }, true);
        new ResizeObserver(() => {
            if (!this.engine) return;
            this.engine.resize();
            this._viewChanged(false);
        }).observe(this.root);
    }
}
