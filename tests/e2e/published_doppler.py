#!/usr/bin/python3
"""Checks that the radio followed the range rate velmora-tracker published.

  published_doppler.py UPLINK_HZ TRANSLATION_HZ TRACK_LOG RADIO_LOG

TRACK_LOG holds the tracker's plain status lines ("2026-12-14 22:49:16 UTC ... RangeRate="..."").
Velmora's arithmetic for an inverting transponder in the Uplink stage, with the uplink radio
left at UPLINK_HZ: the satellite hears the uplink less its shift, sends TRANSLATION minus that,
and the ground hears the downlink less its own shift, rounded to 10 Hz; a shift is
f x v / 3e8, truncated. Velmora carries the range rate forward to when each frame reaches the
radio, so v lies on the line through the published values (taken every 0.1 s, up to two seconds
past the last). Every downlink the simulated FT-847 received (opcode 11) after the first one on
that curve must be on it within 20 Hz, and together they must swing through the pass.
"""
import math
import re
import sys

TOLERANCE_HZ = 20.0


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def shift(frequency, rate):
    return math.trunc(frequency * rate / 3.0e8)


def downlink(uplink, translation, rate):
    at_satellite = translation - (uplink - shift(uplink, rate))
    return math.floor((at_satellite - shift(at_satellite, rate) + 5) / 10) * 10


def main():
    uplink, translation, track_log, radio_log = sys.argv[1:5]
    uplink, translation = int(uplink), int(translation)

    published = []
    for line in open(track_log):
        m = re.search(r' UTC .*RangeRate="([^"]+)"', line)
        if m:
            published.append(float(m.group(1).replace(",", ".")))
    if len(published) < 5:
        fail("the tracker published %d values" % len(published))

    # One value a second; the line between two and beyond the last.
    curve = []
    for i, rate in enumerate(published):
        step = published[i + 1] - rate if i + 1 < len(published) else rate - published[i - 1]
        tenths = 10 if i + 1 < len(published) else 21
        curve += [rate + step * k / 10.0 for k in range(tenths)]

    received = []
    for line in open(radio_log):
        m = re.search(r"([0-9A-F]{2}) ([0-9A-F]{2}) ([0-9A-F]{2}) ([0-9A-F]{2}) 11$", line.strip())
        if m:
            received.append(int("".join(m.groups())) * 10)

    matched = []
    for frequency in received:
        error = min(abs(downlink(uplink, translation, rate) - frequency) for rate in curve)
        if error > TOLERANCE_HZ:
            if not matched:
                continue  # set before the first poll brought a range rate
            fail("the radio received %d Hz, %d Hz from any published range rate's downlink"
                 % (frequency, error))
        matched.append(frequency)
    if len(matched) < 10:
        fail("only %d downlink frequencies followed the published range rate: %s"
             % (len(matched), received))
    swing = max(matched) - min(matched)
    if swing < 500:
        fail("the downlink moved only %d Hz" % swing)
    print("%d downlink frequencies followed %d published range rates, swing %d Hz"
          % (len(matched), len(published), swing))


if __name__ == "__main__":
    main()
