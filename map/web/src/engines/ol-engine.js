import OlMap from 'ol/Map.js';
import View from 'ol/View.js';
import { defaults as defaultControls } from 'ol/control/defaults.js';
import { defaults as defaultInteractions } from 'ol/interaction/defaults.js';
import TileLayer from 'ol/layer/Tile.js';
import XYZ from 'ol/source/XYZ.js';
import { mercatorX, mercatorY, projectInView, unprojectInView } from '../geo/mercator.js';
import { Emitter } from './events.js';

// The width of the world in EPSG:3857 metres.
const WORLD_METRES = 2 * Math.PI * 6378137;

function metres(lat, lon) {
    return [(mercatorX(lon) - 0.5) * WORLD_METRES, (0.5 - mercatorY(lat)) * WORLD_METRES];
}

// The OpenLayers engine behind the same adapter as LeafletEngine.
export class OpenLayersEngine extends Emitter {
    constructor(container, { lat, lon, zoom, maxZoom }) {
        super();
        this.container = container;
        this._view = new View({
            center: metres(lat, lon),
            zoom,
            maxZoom,
            enableRotation: false,
            multiWorld: true,
        });
        this._map = new OlMap({
            target: container,
            view: this._view,
            controls: defaultControls({ rotate: false, attributionOptions: { collapsible: false } }),
            // A double-click plots to the grid square under it; it never zooms.
            interactions: defaultInteractions({ doubleClickZoom: false, altShiftDragRotate: false, pinchRotate: false }),
        });
        this._map.updateSize();
        this._view.on(['change:center', 'change:resolution'], () => this.fire('viewchange'));
        this._map.on('change:size', () => this.fire('viewchange'));
        this._map.on('moveend', () => this.fire('viewend'));
    }

    // Computed from the view itself, not from the last rendered frame, so that it is right
    // straight after a programmatic change.
    view() {
        const [cx, cy] = this._view.getCenter();
        const size = WORLD_METRES / this._view.getResolution();
        const [width, height] = this._map.getSize() || [this.container.clientWidth, this.container.clientHeight];
        return {
            size,
            originX: (cx / WORLD_METRES + 0.5) * size - width / 2,
            originY: (0.5 - cy / WORLD_METRES) * size - height / 2,
            width,
            height,
        };
    }

    project(lat, lon) {
        return projectInView(this.view(), lat, lon);
    }

    unproject(x, y) {
        return unprojectInView(this.view(), x, y);
    }

    // The level goes through a resolution and back; drop the rounding noise (6.500000000000001).
    getZoom() {
        return Math.round(this._view.getZoom() * 1e9) / 1e9;
    }

    setZoom(level) {
        this._view.setZoom(level);
    }

    setCenter(lat, lon) {
        this._view.setCenter(metres(lat, lon));
    }

    fitBounds(south, west, north, east) {
        const [x0, y0] = metres(south, west);
        const [x1, y1] = metres(north, east);
        this._view.fit([x0, y0, x1, y1], { size: this._map.getSize() });
    }

    insertOverlay(element) {
        this._map.getViewport().insertBefore(element, this._map.getOverlayContainer());
    }

    addTiles({ tileUrl, attribution, maxZoom }) {
        const source = new XYZ({
            tileUrlFunction: ([z, x, y]) => tileUrl({ x, y, z }),
            attributions: attribution,
            maxZoom,
        });
        this._map.addLayer(new TileLayer({ source }));
        return {
            onError: (listener) => source.on('tileloaderror', listener),
        };
    }

    resize() {
        this._map.updateSize();
    }

    destroy() {
        this.markDestroyed();
        this._map.setTarget(undefined);
        this._map.dispose();
    }
}
