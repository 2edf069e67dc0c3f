#!/usr/bin/python3
"""Positions and velocities from OMM files, computed with Debian's python3-sgp4 (sgp4.omm).

Reads a JSON request on standard input:
  {"file": path, "format": "json" | "csv" | "xml", "times": [unix seconds, ...]}
and writes {"NORAD number": [[x, y, z, vx, vy, vz] (TEME, km, km/s) or null, ...], ...}.
JSON is read with json.load and sgp4.omm.initialize, CSV with parse_csv, XML with parse_xml.
"""
import json
import sys

from sgp4 import omm
from sgp4.api import Satrec

UNIX_EPOCH_JD = 2440587.5


def records(path, form):
    with open(path, newline="") as f:
        if form == "json":
            return json.load(f)
        if form == "csv":
            return list(omm.parse_csv(f))
        return list(omm.parse_xml(f))


def main():
    request = json.load(sys.stdin)
    answer = {}
    for fields in records(request["file"], request["format"]):
        satellite = Satrec()
        omm.initialize(satellite, fields)
        states = []
        for unix in request["times"]:
            days = unix / 86400.0
            whole = int(days // 1)
            error, r, v = satellite.sgp4(UNIX_EPOCH_JD + whole, days - whole)
            states.append(list(r) + list(v) if error == 0 else None)
        answer[str(fields["NORAD_CAT_ID"])] = states
    json.dump(answer, sys.stdout)


if __name__ == "__main__":
    main()
