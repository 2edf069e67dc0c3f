#!/usr/bin/python3
"""Writes amateur80.txt: a full "amateur" group of 80 satellites, three-line sets as CelesTrak
serves FORMAT=tle (names padded to 24 columns, CRLF), epochs of 2026-12-14.

The names are those of amateur satellites in orbit; the elements are drawn, from a fixed seed,
from the orbits such satellites fly (sun-synchronous cubesats at 500-600 km, the ISS's 51.6
degrees, older 800-1400 km craft, a few eccentric ones), so a pass search over them does the
work a real group asks for. Run once; the file is kept in the repository.
"""
import random

NAMES = """AO-07 UO-11 AO-27 FO-29 GO-32 ISS NO-44 SO-50 CO-55 CO-57 RS-22 CO-58 CO-65
DO-64 CO-66 RS-30 SO-67 XW-2A XW-2B XW-2C XW-2D XW-2F LO-74 AO-73 EO-79 JO-97 AO-91
AO-92 FO-99 PO-101 TO-108 AO-109 HO-113 RS-44 JO-113 MO-122 IO-86 LO-87 FMN-1 SO-121
QMR-KWT-2 TEVEL-1 TEVEL-2 TEVEL-3 TEVEL-4 TEVEL-5 TEVEL-6 TEVEL-7 TEVEL-8 UVSQ-SAT
INSPIRESAT-1 GREENCUBE IO-117 SONATE-2 CAS-5A CAS-6 XW-3 EASAT-2 HADES-D HADES-ICM
SO-124 SO-125 VELOX-AM GASPACS NAYIF-1 FOX-1E KRAKSAT STRAND-1 BUGSAT-1 LUSAT
DUCHIFAT-3 BEESAT-9 NEXUS SPROUT AISAT-1 CUTE-1 XI-IV XI-V LILACSAT-2 AO-95""".split()


def checksum(line):
    return sum(int(c) if c.isdigit() else c == "-" for c in line) % 10


def exponent(value):
    """TLE's assumed-decimal form: " 12345-3" for 0.12345e-3."""
    if value == 0:
        return " 00000-0"
    sign = "-" if value < 0 else " "
    mantissa, power = abs(value), 0
    while mantissa >= 1:
        mantissa, power = mantissa / 10, power + 1
    while mantissa < 0.1:
        mantissa, power = mantissa * 10, power - 1
    return "%s%05d%+d" % (sign, round(mantissa * 1e5), power)


def orbit(rng, name):
    if name == "ISS":
        return 51.64, 0.0005, 15.50
    kind = rng.random()
    if kind < 0.6:  # sun-synchronous cubesat
        return rng.uniform(97.3, 97.8), rng.uniform(0.0005, 0.003), rng.uniform(14.9, 15.3)
    if kind < 0.85:  # older or higher craft
        return rng.uniform(64.0, 99.0), rng.uniform(0.0005, 0.02), rng.uniform(12.5, 14.4)
    return rng.uniform(20.0, 52.0), rng.uniform(0.0005, 0.05), rng.uniform(13.0, 15.6)


def main():
    rng = random.Random(80)
    lines = []
    for index, name in enumerate(NAMES):
        number = 7530 + index * 997 if name != "ISS" else 25544
        incl, ecc, motion = orbit(rng, name)
        epoch = 26348.0 + rng.uniform(0.1, 0.9)
        line1 = "1 %05dU %-8s %14.8f %s %s %s 0 %4d" % (
            number, "%02d%03dA" % (98 + index % 2, 10 + index), epoch,
            (" .%08d" % rng.randint(100, 90000)), " 00000-0",
            exponent(rng.uniform(1e-5, 5e-4)), rng.randint(100, 999))
        line2 = "2 %05d %8.4f %8.4f %07d %8.4f %8.4f %11.8f%5d" % (
            number, incl, rng.uniform(0, 360), round(ecc * 1e7), rng.uniform(0, 360),
            rng.uniform(0, 360), motion, rng.randint(1000, 99999))
        lines += ["%-24s" % name, line1 + str(checksum(line1)), line2 + str(checksum(line2))]
    with open("amateur80.txt", "w", newline="\r\n") as out:
        out.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
