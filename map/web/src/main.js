import 'leaflet/dist/leaflet.css';
import 'ol/ol.css';
import './page.css';
import { connectBridge, hostFor } from './bridge/host.js';
import { MapPage } from './page/map-page.js';

function start() {
    connectBridge((bridge) => {
        const host = hostFor(bridge);
        const page = new MapPage(document.getElementById('map'), host);
        if (bridge) bridge.apply.connect((message) => page.apply(message));
        host.pageReady();
    });
}

if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', start);
else start();
