// Binary data of a message, sent as base64 text. atob is native and, at a million contacts,
// faster than decoding by hand.

export function bytesFromBase64(text) {
    if (typeof text !== 'string') throw new TypeError('Base64 data must be a string');
    const binary = atob(text);
    const bytes = new Uint8Array(binary.length);
    for (let i = 0; i < binary.length; i++) bytes[i] = binary.charCodeAt(i);
    return bytes;
}

// The little-endian float32 values in a base64 text. The view is in the host's byte order;
// Chromium runs only on little-endian hosts.
export function float32FromBase64(text) {
    const bytes = bytesFromBase64(text);
    if (bytes.length % 4 !== 0) throw new TypeError('Base64 data is not whole float32 values');
    return new Float32Array(bytes.buffer);
}
