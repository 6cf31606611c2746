import assert from 'node:assert/strict';
import { test } from 'node:test';
import {
    latitudeOf, longitudeOf, mercatorX, mercatorY, nearestLongitude, projectInView, shortBox,
    unprojectInView, viewAt, worldSize, wrapLongitude,
} from '../src/geo/mercator.js';

const close = (actual, expected, tolerance = 1e-9) =>
    assert.ok(Math.abs(actual - expected) <= tolerance, `${actual} is not ${expected}`);

test('known points land where the tile scheme puts them', () => {
    close(mercatorX(-180), 0);
    close(mercatorX(0), 0.5);
    close(mercatorY(0), 0.5);
    close(mercatorY(85.0511287798), 0, 1e-9);
    close(mercatorY(-85.0511287798), 1, 1e-9);
    // Beyond the square's edge the latitude is held at the edge.
    close(mercatorY(89.9), 0, 1e-9);
    // Zoom 1, tile (1, 0) starts at 0° E, 66.51° N (the middle of the upper half).
    close(mercatorY(66.51326044311186) * worldSize(1), 128, 1e-6);
    close(worldSize(6.5), 256 * Math.pow(2, 6.5));
});

test('projection and its inverse agree', () => {
    for (const [lat, lon] of [[0, 0], [51.5, -0.12], [-33.9, 151.2], [84, 179.9], [-84, -179.9]]) {
        close(latitudeOf(mercatorY(lat)), lat, 1e-9);
        close(longitudeOf(mercatorX(lon)), lon, 1e-9);
    }
    const view = viewAt(40, -100, 3.5, 800, 600);
    const centre = projectInView(view, 40, -100);
    close(centre.x, 400, 1e-6);
    close(centre.y, 300, 1e-6);
    const back = unprojectInView(view, 123.4, 456.7);
    const again = projectInView(view, back.lat, back.lon);
    close(again.x, 123.4, 1e-6);
    close(again.y, 456.7, 1e-6);
});

test('pointer latitudes above the world edge still answer, up to the pole', () => {
    assert.ok(latitudeOf(-0.1) > 85.06);
    assert.ok(latitudeOf(-10) <= 90);
});

test('longitudes wrap into -180..180', () => {
    for (const [lon, wrapped] of [[0, 0], [180, 180], [-180, -180], [190, -170], [-190, 170], [540, -180], [725, 5], [-725, -5]]) {
        close(wrapLongitude(lon), wrapped);
    }
});

test('the far end of a line is moved to the short way across the 180° meridian', () => {
    close(nearestLongitude(170, -170), 190);
    close(nearestLongitude(-170, 170), -190);
    close(nearestLongitude(10, 20), 20);
    close(nearestLongitude(-90, 90), 90); // exactly half the world: left as it is
    close(nearestLongitude(0, 359), -1);
    close(nearestLongitude(0, 540), 180);
    close(nearestLongitude(0, -540), -180);
    close(nearestLongitude(10, 1e30 + 10), nearestLongitude(10, 1e30 + 10)); // far out, yet at once
});

test('a longitude that is not finite gives no number, at once', () => {
    for (const [from, lon] of [[0, Infinity], [0, -Infinity], [Infinity, 0], [0, NaN], [-Infinity, Infinity]]) {
        assert.ok(Number.isNaN(nearestLongitude(from, lon)), `${from} ${lon}`);
        assert.ok(Number.isNaN(wrapLongitude(lon)) || Number.isFinite(lon));
    }
});

test('a box whose east is west of its west is fitted the short way', () => {
    assert.deepEqual(shortBox({ north: 10, south: -20, east: -170, west: 170 }),
        { north: 10, south: -20, west: 170, east: 190 });
    assert.deepEqual(shortBox({ north: 10, south: -20, east: 20, west: -30 }),
        { north: 10, south: -20, west: -30, east: 20 });
});
