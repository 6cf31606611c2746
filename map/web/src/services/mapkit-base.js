export const MAPKIT_SCRIPT = 'https://cdn.apple-mapkit.com/mk/5.x.x/mapkit.js';

// Apple's MapKit JS draws its own map; it sits under the engine's panes, takes no input, and
// follows the engine's view through MapKit's unit-square map rectangles (the same Web Mercator
// square as ours). Calls onFailure once, and takes its map away, if the library cannot load or
// refuses the key.
export function startMapKit({ key, engine, onFailure, timeoutMs }) {
    const element = document.createElement('div');
    element.className = 'underlay';
    let map = null;
    let failed = false;
    const fail = (reason) => {
        if (failed || engine.destroyed) return;
        failed = true;
        console.error('Map Kit:', reason);
        if (map) map.destroy();
        element.remove();
        onFailure();
    };
    const timer = setTimeout(() => fail('the library did not load in time'), timeoutMs);
    const script = document.createElement('script');
    script.src = MAPKIT_SCRIPT;
    script.onerror = () => {
        clearTimeout(timer);
        fail('the library could not be loaded');
    };
    script.onload = () => {
        clearTimeout(timer);
        if (engine.destroyed) return;
        try {
            const mapkit = window.mapkit;
            mapkit.init({ authorizationCallback: (done) => done(key) });
            mapkit.addEventListener('error', (event) => fail(event && event.status));
            engine.insertUnderlay(element);
            map = new mapkit.Map(element, {
                isScrollEnabled: false,
                isZoomEnabled: false,
                isRotationEnabled: false,
                showsZoomControl: false,
                showsMapTypeControl: false,
                showsCompass: mapkit.FeatureVisibility.Hidden,
                showsScale: mapkit.FeatureVisibility.Hidden,
            });
            const follow = () => {
                const v = engine.view();
                const x = v.originX / v.size;
                map.visibleMapRect = new mapkit.MapRect(x - Math.floor(x), v.originY / v.size, v.width / v.size, v.height / v.size);
            };
            follow();
            engine.on('viewchange', follow);
        } catch (error) {
            fail(error);
        }
    };
    document.head.appendChild(script);
}
