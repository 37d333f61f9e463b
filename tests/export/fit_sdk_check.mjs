// node fit_sdk_check.mjs SDK_DIR FILE.fit FILE.tcx [SPORT]
//
// Decodes a FIT file with Garmin's FIT JavaScript SDK and compares it with
// the TCX file of the same event: the integrity check passes, the decoder
// reports no error, and every record carries the time, heart rate,
// position, altitude, distance and speed of the trackpoint at its place;
// lap and session carry the TCX lap's figures and the sport (the SDK's name,
// "generic" when not given); file_id a serial number. Prints "ok <records>" and
// exits 0, or prints what differs and exits 1.

import { readFileSync } from 'node:fs';
import { pathToFileURL } from 'node:url';
import path from 'node:path';

const [sdkDir, fitFile, tcxFile, sport = 'generic'] = process.argv.slice(2);
const { Decoder, Stream } = await import(pathToFileURL(path.join(sdkDir, 'src', 'index.js')).href);

const problems = [];
const problem = (text) => {
    if (problems.length < 20)
        problems.push(text);
};

const decoder = new Decoder(Stream.fromBuffer(readFileSync(fitFile)));
if (!decoder.isFIT())
    problem('not a FIT file');
if (!decoder.checkIntegrity())
    problem('integrity check failed');
const { messages, errors } = new Decoder(Stream.fromBuffer(readFileSync(fitFile))).read();
for (const e of errors)
    problem(`decoder error: ${e.message ?? e}`);

// The TCX file as its writer lays it out: one element per line.
const tcx = readFileSync(tcxFile, 'latin1');
const value = (text, tag) => {
    const m = text.match(new RegExp(`<${tag}>([^<]*)</${tag}>`));
    return m ? m[1] : undefined;
};
const number = (text, tag) => {
    const v = value(text, tag);
    return v === undefined ? undefined : Number(v);
};
const points = [...tcx.matchAll(/<Trackpoint>([\s\S]*?)<\/Trackpoint>/g)].map((m) => m[1]);
const lapHead = tcx.slice(0, tcx.indexOf('<Track>') >= 0 ? tcx.indexOf('<Track>') : tcx.length);

const near = (a, b, tolerance) => a !== undefined && b !== undefined && Math.abs(a - b) <= tolerance;
const records = messages.recordMesgs ?? [];
if (records.length !== points.length)
    problem(`${records.length} records, ${points.length} trackpoints`);

const semicircles = 180 / 2 ** 31;
let lastDistance = 0;
for (let i = 0; i < Math.min(records.length, points.length); ++i) {
    const r = records[i];
    const p = points[i];
    const at = `record ${i} (${value(p, 'Time')})`;
    const time = value(p, 'Time').replace('.000Z', 'Z');
    if (!(r.timestamp instanceof Date) || r.timestamp.toISOString().replace('.000Z', 'Z') !== time)
        problem(`${at}: time ${r.timestamp?.toISOString?.()}`);

    const hrMatch = p.match(/<HeartRateBpm>\s*<Value>(\d+)<\/Value>/);
    const hr = hrMatch ? Number(hrMatch[1]) : undefined;
    const wantHr = hr !== undefined && hr >= 1 && hr <= 254 ? hr : undefined;
    if (r.heartRate !== wantHr)
        problem(`${at}: heart rate ${r.heartRate}, trackpoint ${hr}`);

    const lat = number(p, 'LatitudeDegrees');
    const lon = number(p, 'LongitudeDegrees');
    if (lat === undefined) {
        if (r.positionLat !== undefined || r.positionLong !== undefined)
            problem(`${at}: a position where the trackpoint has none`);
    } else {
        let fitLon = r.positionLong * semicircles;
        if (lon === 180 && fitLon === -180)
            fitLon = 180;
        if (!near(r.positionLat * semicircles, lat, 1e-6 + semicircles) || !near(fitLon, lon, 1e-6 + semicircles))
            problem(`${at}: position ${r.positionLat * semicircles} ${fitLon}, trackpoint ${lat} ${lon}`);
    }

    const alt = number(p, 'AltitudeMeters');
    const fitAlt = r.enhancedAltitude ?? r.altitude;
    if (alt === undefined || alt < -500) {
        if (fitAlt !== undefined)
            problem(`${at}: altitude ${fitAlt} where the trackpoint has ${alt}`);
    } else if (!near(fitAlt, alt, 0.1 + 1e-6)) {
        problem(`${at}: altitude ${fitAlt}, trackpoint ${alt}`);
    }

    // Before the first position the record has no distance; the trackpoint
    // says 0 there. After the track the trackpoint has none, the record
    // repeats the last.
    const distance = number(p, 'DistanceMeters') ?? lastDistance;
    lastDistance = distance;
    if (r.distance === undefined ? distance !== 0 : !near(r.distance, distance, 0.005 + 1e-6))
        problem(`${at}: distance ${r.distance}, trackpoint ${distance}`);

    const speed = number(p, 'Speed');
    const fitSpeed = r.enhancedSpeed ?? r.speed;
    if (speed === undefined ? fitSpeed !== undefined : !near(fitSpeed, speed, 0.0005 + 1e-6))
        problem(`${at}: speed ${fitSpeed}, trackpoint ${speed}`);
}

// One lap and one session with the TCX lap's figures; the activity.
const laps = messages.lapMesgs ?? [];
const sessions = messages.sessionMesgs ?? [];
if (laps.length !== 1 || sessions.length !== 1 || (messages.activityMesgs ?? []).length !== 1)
    problem(`${laps.length} laps, ${sessions.length} sessions, ${(messages.activityMesgs ?? []).length} activities`);
if ((messages.fileIdMesgs ?? [])[0]?.type !== 'activity')
    problem('file_id is no activity');
if (!((messages.fileIdMesgs ?? [])[0]?.serialNumber > 0))
    problem(`file_id without a serial number`);
const lapHr = (tag) => {
    const m = lapHead.match(new RegExp(`<${tag}>\\s*<Value>(\\d+)</Value>`));
    const v = m ? Number(m[1]) : undefined;
    return v !== undefined && v >= 1 && v <= 254 ? v : undefined;
};
for (const [name, m] of [['lap', laps[0]], ['session', sessions[0]]]) {
    if (!m)
        continue;
    if (!near(m.totalElapsedTime, number(lapHead, 'TotalTimeSeconds'), 0.0005) ||
        !near(m.totalTimerTime, number(lapHead, 'TotalTimeSeconds'), 0.0005))
        problem(`${name}: time ${m.totalElapsedTime} ${m.totalTimerTime}`);
    if (!near(m.totalDistance, number(lapHead, 'DistanceMeters'), 0.005))
        problem(`${name}: distance ${m.totalDistance}`);
    if (m.totalCalories !== number(lapHead, 'Calories'))
        problem(`${name}: calories ${m.totalCalories}`);
    if (m.avgHeartRate !== lapHr('AverageHeartRateBpm') || m.maxHeartRate !== lapHr('MaximumHeartRateBpm'))
        problem(`${name}: heart rate ${m.avgHeartRate} ${m.maxHeartRate}`);
    if (m.sport !== sport || m.subSport !== 'generic')
        problem(`${name}: sport ${m.sport} ${m.subSport}, wanted ${sport}`);
    const start = value(lapHead, 'Id').replace('.000Z', 'Z');
    if (m.startTime?.toISOString?.().replace('.000Z', 'Z') !== start)
        problem(`${name}: start ${m.startTime?.toISOString?.()}, TCX ${start}`);
}

if (problems.length > 0) {
    console.log(problems.join('\n'));
    process.exit(1);
}
console.log(`ok ${records.length}`);
