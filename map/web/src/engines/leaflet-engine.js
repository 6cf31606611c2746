import { Map as LeafletMap, TileLayer } from 'leaflet/dist/leaflet-src.esm.js';
import { projectInView, unprojectInView, worldSize } from '../geo/mercator.js';
import { Emitter } from './events.js';

// Tiles whose address comes from a function of {x, y, z}, so that every service, whether its
// tiles need a quadkey or a session, is added the same way.
const FunctionTileLayer = TileLayer.extend({
    getTileUrl(coords) {
        return this.options.tileUrl({ x: coords.x, y: coords.y, z: coords.z });
    },
});

// The Leaflet engine behind the adapter that the page uses for either engine:
// project/unproject in container pixels, fractional zoom, view events 'viewchange' (every step)
// and 'viewend' (a move or zoom has finished).
export class LeafletEngine extends Emitter {
    constructor(container, { lat, lon, zoom, maxZoom }) {
        super();
        this.container = container;
        this._map = new LeafletMap(container, {
            center: [lat, lon],
            zoom,
            minZoom: 0,
            maxZoom,
            zoomSnap: 0,
            zoomDelta: 0.5,
            // About half a level per wheel notch, like the zoom buttons.
            wheelPxPerZoomLevel: 138,
            // Programmatic changes must be final at once (a zoom answer follows them), and the
            // overlay follows a plain view change more cheaply than an animated one.
            zoomAnimation: false,
            markerZoomAnimation: false,
            // A double-click plots to the grid square under it; it never zooms.
            doubleClickZoom: false,
        });
        // Plain text, no links out of the page.
        this._map.attributionControl.setPrefix(false);
        this._map.on('move resize', () => this.fire('viewchange'));
        this._map.on('moveend', () => this.fire('viewend'));
    }

    view() {
        const size = this._map.getSize();
        // Leaflet places its layers at a rounded pixel origin, moved by the pane's drag offset.
        const origin = this._map.getPixelOrigin();
        const pane = this._map.layerPointToContainerPoint([0, 0]);
        return {
            size: worldSize(this._map.getZoom()),
            originX: origin.x - pane.x,
            originY: origin.y - pane.y,
            width: size.x,
            height: size.y,
        };
    }

    project(lat, lon) {
        return projectInView(this.view(), lat, lon);
    }

    unproject(x, y) {
        return unprojectInView(this.view(), x, y);
    }

    getZoom() {
        return this._map.getZoom();
    }

    setZoom(level) {
        this._map.setZoom(level, { animate: false });
    }

    setCenter(lat, lon) {
        this._map.setView([lat, lon], this._map.getZoom(), { animate: false });
    }

    // East may exceed 180: Leaflet fits boxes across the 180° meridian as given.
    fitBounds(south, west, north, east) {
        this._map.fitBounds([[south, west], [north, east]], { animate: false });
    }

    // Above the tiles, below the controls.
    insertOverlay(element) {
        element.style.zIndex = '450';
        this.container.appendChild(element);
    }

    // Below the tiles (a base map drawn by a provider's own library).
    insertUnderlay(element) {
        element.style.zIndex = '1';
        this.container.insertBefore(element, this.container.firstChild);
    }

    // source: {tileUrl({x, y, z}), attribution, maxZoom}; answers {onError(listener)}.
    addTiles({ tileUrl, attribution, maxZoom }) {
        const layer = new FunctionTileLayer('', { tileUrl, attribution, maxZoom, maxNativeZoom: maxZoom });
        layer.addTo(this._map);
        return {
            onError: (listener) => layer.on('tileerror', listener),
        };
    }

    resize() {
        this._map.invalidateSize({ pan: false });
    }

    destroy() {
        this.markDestroyed();
        this._map.remove();
    }
}
