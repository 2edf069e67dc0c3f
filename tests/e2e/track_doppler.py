#!/usr/bin/python3
"""Checks the end-to-end run of velmora-tracker track against Skyfield (python3-skyfield).

  track_doppler.py ELEMENTS SATELLITE LAT,LON,HEIGHT UPLINK_HZ TRANSLATION_HZ TRACK_LOG RADIO_LOG

TRACK_LOG holds the tracker's plain status lines ("2026-12-14 22:49:16 UTC ... RangeRate="..."").
For each instant there, Skyfield gives the range rate; the downlink that an inverting
transponder sends back for the fixed uplink is then (translation - uplink x (1 - v/c)) x (1 - v/c).
Every downlink frequency the simulated FT-847 received (set-frequency commands of its
satellite RX VFO, opcode 11) after the first corrected one must be one of those within 20 Hz,
in time order, and together they must swing through the pass. UT1 is taken to be UTC.

Velmora carries the range rate forward to the moment each frame reaches the radio, so a frequency
belongs to an instant between two published ones: the oracle's curve is taken every 0.1 s from
the first published instant to two seconds past the last.
"""
import datetime
import re
import sys

from skyfield.api import EarthSatellite, load, wgs84

C = 299792458.0
TOLERANCE_HZ = 20.0


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def main():
    elements, name, qth, uplink, translation, track_log, radio_log = sys.argv[1:8]
    uplink, translation = float(uplink), float(translation)
    lat, lon, height = (float(x) for x in qth.split(","))

    lines = open(elements).read().splitlines()
    index = next(i for i, line in enumerate(lines) if "(" + name + ")" in line or line == name)
    line1, line2 = lines[index + 1], lines[index + 2]

    samples = []
    for line in open(track_log):
        m = re.match(r'(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d) UTC .*RangeRate="([^"]+)"', line)
        if m:
            when = datetime.datetime.strptime(m.group(1), "%Y-%m-%d %H:%M:%S")
            samples.append((when.replace(tzinfo=datetime.timezone.utc),
                            float(m.group(2).replace(",", "."))))
    if len(samples) < 5:
        fail("the tracker published %d values" % len(samples))

    builtin = load.timescale(builtin=True)
    first = builtin.from_datetime(samples[0][0])
    leap = round((first.tai - (samples[0][0].timestamp() / 86400.0 + 2440587.5)) * 86400.0)
    ts = load.timescale(delta_t=32.184 + leap)
    satellite = EarthSatellite(line1, line2, name, ts)
    station = wgs84.latlon(lat, lon, elevation_m=height)

    def range_rate(when):
        seen = (satellite - station).at(ts.from_datetime(when))
        return seen.frame_latlon_and_rates(station)[5].km_per_s * 1000.0

    for when, published in samples:
        rate = range_rate(when)
        if abs(rate - published) > 0.5:
            fail("%s: published range rate %.3f m/s, Skyfield %.3f m/s" % (when, published, rate))

    expected = []
    span = (samples[-1][0] - samples[0][0]).total_seconds() + 2.0
    for step in range(int(span * 10) + 1):
        when = samples[0][0] + datetime.timedelta(seconds=step / 10.0)
        shift = 1.0 - range_rate(when) / C
        expected.append((when, (translation - uplink * shift) * shift))

    received = []
    for line in open(radio_log):
        m = re.search(r"([0-9A-F]{2}) ([0-9A-F]{2}) ([0-9A-F]{2}) ([0-9A-F]{2}) 11$", line.strip())
        if m:
            received.append(int("".join(m.groups())) * 10)

    matched = []
    for frequency in received:
        best = min(range(len(expected)), key=lambda k: abs(expected[k][1] - frequency))
        error = expected[best][1] - frequency
        if abs(error) > TOLERANCE_HZ:
            if not matched:
                continue  # set before the first poll brought a range rate
            fail("the radio received %d Hz; the nearest Doppler of the oracle is %.1f Hz at %s"
                 % (frequency, expected[best][1], expected[best][0]))
        # Where the curve is flat a later frequency may lie nearest a slightly earlier instant.
        slack = datetime.timedelta(seconds=3)
        if matched and expected[best][0] < expected[matched[-1][0]][0] - slack:
            fail("%d Hz belongs to %s, before the previous frequency's instant %s"
                 % (frequency, expected[best][0], expected[matched[-1][0]][0]))
        matched.append((best, frequency, error))
    if len(matched) < 10:
        fail("only %d downlink frequencies followed the pass: %s" % (len(matched), received))
    swing = max(f for _, f, _ in matched) - min(f for _, f, _ in matched)
    if swing < 500:
        fail("the downlink moved only %d Hz" % swing)
    worst = max(abs(e) for _, _, e in matched)
    print("%d downlink frequencies over %d instants followed the oracle's Doppler, "
          "swing %d Hz, worst %.1f Hz" % (len(matched), len(set(k for k, _, _ in matched)),
                                           swing, worst))


if __name__ == "__main__":
    main()
