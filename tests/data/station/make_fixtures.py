#!/usr/bin/python3
"""Writes the element files of the station tests as their sources serve them.

The sets are those of CelesTrak's "amateur" group in December 2026 as a test needs them
(elements realistic for each orbit, epochs of 2026-12-14); HADES-SB, 100321, stands for a
satellite catalogued after the five-digit numbers ran out (made up). Run once; the files are
kept in the repository:
  amateur.txt   three-line sets: CRLF, names padded to 24 columns (CelesTrak's FORMAT=tle)
  amateur.json  OMM as CelesTrak's FORMAT=json: one array, numbers as PHP writes them
  amateur.csv   OMM as CelesTrak's FORMAT=csv: header row, CRLF
  amateur.xml   OMM as CelesTrak's FORMAT=xml: ndm holding one omm (version 2.0) per set
  alpha5.txt    Space-Track's 3LE form ("0 " name lines) with an Alpha-5 number
"""
from datetime import datetime, timedelta
from decimal import Decimal, ROUND_HALF_EVEN
import json

# name, number, designator, epoch (yyddd.dddddddd), ndot, bstar (TLE form), incl, raan, ecc
# (7 digits), argp, mean anomaly, mean motion, revolutions, element set number
SETS = [
    ("ISS (ZARYA)", 25544, "98067A", "26348.55439815", " .00014516", " 25966-3",
     "51.6323", "190.7514", "0005103", "41.2232", "318.9142", "15.49874385", 59412, 999),
    ("RS-44 & BREEZE-KM R/B", 44909, "19096E", "26348.20734530", " .00000012", " 86471-4",
     "82.5227", "44.3316", "0217743", "212.6125", "146.1764", "12.79734661", 34207, 999),
    ("RADFXSAT (FOX-1B)", 43017, "17073E", "26348.41836805", " .00000322", " 17520-3",
     "97.6254", "282.1170", "0215310", "117.3562", "245.0164", "14.84136720", 48261, 999),
    ("DIWATA-2B", 43678, "18084H", "26348.50110032", " .00000413", " 38725-4",
     "97.8541", "71.2236", "0009876", "301.2251", "58.7917", "14.92347361", 44112, 999),
    ("LAPAN-A2", 40931, "15052B", "26348.37610412", " .00000571", " 39161-4",
     "5.9977", "150.1428", "0011863", "110.0354", "250.0978", "14.78321657", 60034, 999),
    ("XW-3 (CAS-9)", 50466, "21116D", "26348.61925694", " .00001134", " 84226-4",
     "98.5016", "27.8812", "0005441", "130.6609", "229.5012", "15.14725183", 27790, 999),
    ("MESAT1", 60209, "24128D", "26348.45220162", " .00008742", " 38014-3",
     "97.2536", "183.6644", "0010125", "214.3344", "145.7271", "15.29377813", 13524, 999),
    ("JAS-2 (FO-29)", 24278, "96046B", "26348.50000000", " .00000021", " 29511-4",
     "98.5326", "212.4468", "0349672", "118.2274", "245.4451", "13.53251830", 49861, 999),
    ("SAUDISAT 1C (SO-50)", 27607, "02058C", "26348.42051620", " .00000365", " 51420-4",
     "64.5542", "331.5072", "0077501", "186.2433", "173.8016", "14.80925212", 27563, 999),
    ("HADES-SB", 100321, "26083F", "26348.29181713", " .00002231", " 10762-3",
     "97.4105", "63.5079", "0011450", "95.3110", "264.9409", "15.19236840", 2203, 999),
]

# Deep-space sets of the same group, in the two-line file only.
DEEP = [
    ("ES'HAIL 2", 43700, "18090A", "26348.11850694", " .00000135", " 00000-0",
     "0.0146", "63.0452", "0001936", "300.5126", "100.2810", "1.00271798", 2999, 999),
    ("AO-10", 14129, "83058B", "26347.91577262", "-.00000099", " 00000-0",
     "27.1380", "310.7845", "5943412", "87.6022", "327.9125", "2.05877032", 30123, 999),
]

ALPHA = "ABCDEFGHJKLMNPQRSTUVWXYZ"


def catalogue_field(number):
    if number < 100000:
        return "%05d" % number
    return ALPHA[number // 10000 - 10] + "%04d" % (number % 10000)


def checksum(line):
    return sum(int(c) if c.isdigit() else 1 if c == "-" else 0 for c in line[:68]) % 10


def tle(s):
    name, number, desig, epoch, ndot, bstar, incl, raan, ecc, argp, ma, mm, rev, elset = s
    num = catalogue_field(number)
    l1 = "1 %sU %-8s %s %s  00000-0 %s 0 %4d" % (num, desig, epoch, ndot, bstar, elset)
    l2 = "2 %s %8s %8s %s %8s %8s %11s%5d" % (num, incl, raan, ecc, argp, ma, mm, rev % 100000)
    assert len(l1) == 68 and len(l2) == 68, (l1, l2)
    return l1 + str(checksum(l1)), l2 + str(checksum(l2))


def epoch_text(epoch):
    yy, day = int(epoch[:2]), Decimal(epoch[2:])
    start = datetime(2000 + yy if yy < 57 else 1900 + yy, 1, 1)
    whole = int(day)
    micro = ((day - whole) * 86400 * 1000000).quantize(Decimal(1), ROUND_HALF_EVEN)
    return (start + timedelta(days=whole - 1, microseconds=int(micro))).strftime(
        "%Y-%m-%dT%H:%M:%S.%f")


def exponent(text):
    """" 25966-3" -> 0.25966e-3 as a Decimal."""
    text = text.strip()
    sign = -1 if text.startswith("-") else 1
    text = text.lstrip("+-")
    return sign * Decimal("0." + text[:-2]) * Decimal(10) ** int(text[-2:])


def php_number(value):
    """A float as PHP's json_encode writes it (shortest form, exponent as e-5)."""
    text = repr(float(value))
    if "e" in text:
        mantissa, power = text.split("e")
        text = mantissa + "e" + str(int(power))
    return text[:-2] if text.endswith(".0") else text


def fields(s):
    name, number, desig, epoch, ndot, bstar, incl, raan, ecc, argp, ma, mm, rev, elset = s
    yy = int(desig[:2])
    return {
        "OBJECT_NAME": name,
        "OBJECT_ID": "%d-%s" % (2000 + yy if yy < 57 else 1900 + yy, desig[2:]),
        "EPOCH": epoch_text(epoch),
        "MEAN_MOTION": Decimal(mm),
        "ECCENTRICITY": Decimal("0." + ecc),
        "INCLINATION": Decimal(incl),
        "RA_OF_ASC_NODE": Decimal(raan),
        "ARG_OF_PERICENTER": Decimal(argp),
        "MEAN_ANOMALY": Decimal(ma),
        "EPHEMERIS_TYPE": 0,
        "CLASSIFICATION_TYPE": "U",
        "NORAD_CAT_ID": number,
        "ELEMENT_SET_NO": elset,
        "REV_AT_EPOCH": rev,
        "BSTAR": exponent(bstar),
        "MEAN_MOTION_DOT": Decimal(ndot.strip()),
        "MEAN_MOTION_DDOT": 0,
    }


def csv_number(value):
    # CelesTrak's CSV: ".0005103", "-.22483E-4", "0"
    if isinstance(value, int):
        return str(value)
    text = "%s" % value.normalize()
    if "E" in text or abs(value) < Decimal("0.0001") and value != 0:
        mantissa, power = ("%.5E" % value).split("E")
        mantissa = mantissa.rstrip("0").rstrip(".")
        text = "%sE%d" % (mantissa, int(power))
    text = text.replace("0.", ".", 1) if text.startswith(("0.", "-0.")) else text
    return text


def write_tle(sets, path, prefix=""):
    with open(path, "w", newline="") as f:
        for s in sets:
            l1, l2 = tle(s)
            name = prefix + s[0] if prefix else "%-24s" % s[0]
            f.write(name + "\r\n" + l1 + "\r\n" + l2 + "\r\n")


def main():
    write_tle([s for s in SETS if s[1] < 100000] + DEEP, "amateur.txt")
    write_tle([s for s in SETS if s[1] in (100321, 25544)], "alpha5.txt", prefix="0 ")

    records = [fields(s) for s in SETS]
    json_records = []
    for r in records:
        items = []
        for key, value in r.items():
            if isinstance(value, Decimal):
                items.append('"%s":%s' % (key, php_number(value)))
            else:
                items.append('"%s":%s' % (key, json.dumps(value)))
        json_records.append("{" + ",".join(items) + "}")
    with open("amateur.json", "w", newline="") as f:
        f.write("[" + ",".join(json_records) + "]")

    keys = list(records[0].keys())
    with open("amateur.csv", "w", newline="") as f:
        f.write(",".join(keys) + "\r\n")
        for r in records:
            f.write(",".join(csv_number(r[k]) if not isinstance(r[k], str) else r[k]
                             for k in keys) + "\r\n")

    with open("amateur.xml", "w", newline="") as f:
        f.write('<?xml version="1.0" encoding="UTF-8"?>\n<ndm xmlns:xsi="http://www.w3.org/2001/'
                'XMLSchema-instance" xsi:noNamespaceSchemaLocation="https://sanaregistry.org/r/'
                'ndmxml_unqualified/ndmxml-2.0.0-master-2.0.xsd">\n')
        for r in records:
            meta = ("<OBJECT_NAME>%s</OBJECT_NAME><OBJECT_ID>%s</OBJECT_ID><CENTER_NAME>EARTH"
                    "</CENTER_NAME><REF_FRAME>TEME</REF_FRAME><TIME_SYSTEM>UTC</TIME_SYSTEM>"
                    "<MEAN_ELEMENT_THEORY>SGP4</MEAN_ELEMENT_THEORY>"
                    % (r["OBJECT_NAME"].replace("&", "&amp;"), r["OBJECT_ID"]))
            mean = "".join("<%s>%s</%s>" % (k, csv_number(r[k]) if k != "EPOCH" else r[k], k)
                           for k in ("EPOCH", "MEAN_MOTION", "ECCENTRICITY", "INCLINATION",
                                     "RA_OF_ASC_NODE", "ARG_OF_PERICENTER", "MEAN_ANOMALY"))
            params = "".join("<%s>%s</%s>" % (k, r[k] if isinstance(r[k], (str, int))
                                               else csv_number(r[k]), k)
                             for k in ("EPHEMERIS_TYPE", "CLASSIFICATION_TYPE", "NORAD_CAT_ID",
                                       "ELEMENT_SET_NO", "REV_AT_EPOCH", "BSTAR",
                                       "MEAN_MOTION_DOT", "MEAN_MOTION_DDOT"))
            f.write('<omm id="CCSDS_OMM_VERS" version="2.0">\n<header><CREATION_DATE/>'
                    '<ORIGINATOR/></header><body><segment><metadata>%s</metadata><data>'
                    '<meanElements>%s</meanElements><tleParameters>%s</tleParameters></data>'
                    '</segment></body></omm>\n' % (meta, mean, params))
        f.write("</ndm>\n")


if __name__ == "__main__":
    main()
