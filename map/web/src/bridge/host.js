const SLOTS = ['pageReady', 'zoomAnswer', 'viewChanged', 'mouseMove', 'dblClick', 'drawn', 'drawFailed', 'notice'];

// The C++ side's slots as plain functions. A failing call is logged and never thrown into
// the page's own handlers; without a bridge (the page opened on its own) they do nothing.
export function hostFor(bridge) {
    const host = {};
    for (const name of SLOTS) {
        host[name] = (...args) => {
            try {
                if (bridge && typeof bridge[name] === 'function') bridge[name](...args);
            } catch (error) {
                console.error(`bridge.${name}:`, error);
            }
        };
    }
    return host;
}

// Connects to the WebChannel object "bridge" that the C++ view publishes.
export function connectBridge(onConnected) {
    const { QWebChannel, qt } = window;
    if (typeof QWebChannel !== 'function' || !qt || !qt.webChannelTransport) {
        console.error('No Qt WebChannel: the page runs without its host');
        onConnected(null);
        return;
    }
    new QWebChannel(qt.webChannelTransport, (channel) => onConnected(channel.objects.bridge || null));
}
