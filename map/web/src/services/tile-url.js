// Turns a template with {z}, {x} and {y} into the tile address function the engines take.
export function templateTiles(template) {
    return ({ x, y, z }) => template.replace('{z}', z).replace('{x}', x).replace('{y}', y);
}

// Bing's tile key: one base-4 digit per level, interleaving the bits of x and y.
export function quadkey(x, y, z) {
    let key = '';
    for (let level = z; level > 0; level--) {
        const mask = 1 << (level - 1);
        key += ((x & mask) ? 1 : 0) + ((y & mask) ? 2 : 0);
    }
    return key;
}

export function isHostOf(url, hosts) {
    let parsed;
    try {
        parsed = new URL(url);
    } catch {
        return false;
    }
    return parsed.protocol === 'https:' && hosts.some((host) =>
        host.startsWith('.') ? parsed.hostname.endsWith(host) : parsed.hostname === host);
}
