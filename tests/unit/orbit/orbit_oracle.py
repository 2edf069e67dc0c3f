#!/usr/bin/python3
"""Reference values for the orbit tests, computed with Skyfield (Debian's python3-skyfield).

Reads a JSON list of requests on standard input and writes the list of answers on standard
output, one answer for each request:
  {"what": "look", "line1", "line2", "lat", "lon", "height", "times": [unix seconds, ...]}
    -> {"look": [[azimuth deg, elevation deg, range km, range rate m/s], ...]}
  {"what": "passes", "line1", "line2", "lat", "lon", "height", "from", "to", "min_elevation"}
    -> {"events": [[unix seconds, 0 rise | 1 culmination | 2 set, elevation deg], ...]}

UT1 is taken to be UTC, as a program without Earth-orientation data does: the timescale's
delta T is TT - UTC at the request's first instant. Nothing is downloaded.
"""
import datetime
import json
import sys

from skyfield.api import EarthSatellite, load, wgs84

UNIX_EPOCH_JD = 2440587.5


def timescale_with_ut1_equal_utc(unix):
    builtin = load.timescale(builtin=True)
    t = builtin.from_datetime(to_datetime(unix))
    leap_seconds = round((t.tai - (unix / 86400.0 + UNIX_EPOCH_JD)) * 86400.0)
    return load.timescale(delta_t=32.184 + leap_seconds)


def to_datetime(unix):
    return datetime.datetime.fromtimestamp(unix, tz=datetime.timezone.utc)


def to_unix(ts_time):
    return ts_time.utc_datetime().timestamp()


def answer(request):
    if request["what"] == "look" and not request["times"]:
        return {"look": []}
    first = request["times"][0] if request["what"] == "look" else request["from"]
    ts = timescale_with_ut1_equal_utc(first)
    satellite = EarthSatellite(request["line1"], request["line2"], "", ts)
    station = wgs84.latlon(request["lat"], request["lon"], elevation_m=request["height"])
    if request["what"] == "look":
        looks = []
        for unix in request["times"]:
            t = ts.from_datetime(to_datetime(unix))
            seen = (satellite - station).at(t)
            elevation, azimuth, distance = seen.altaz()
            rates = seen.frame_latlon_and_rates(station)
            looks.append([azimuth.degrees, elevation.degrees, distance.km,
                          rates[5].km_per_s * 1000.0])
        return {"look": looks}
    else:
        t0 = ts.from_datetime(to_datetime(request["from"]))
        t1 = ts.from_datetime(to_datetime(request["to"]))
        times, kinds = satellite.find_events(station, t0, t1,
                                             altitude_degrees=request["min_elevation"])
        events = []
        for t, kind in zip(times, kinds):
            elevation = (satellite - station).at(t).altaz()[0].degrees
            events.append([to_unix(t), int(kind), elevation])
        return {"events": events}


def main():
    json.dump([answer(request) for request in json.load(sys.stdin)], sys.stdout)


if __name__ == "__main__":
    main()
