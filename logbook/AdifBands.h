#pragma once
// The bands of ADIF 3 (its Band enumeration, edges included) and the letters by which
// satellite operators name the bands of a satellite's mode ("V/U": up on 2 m, down on 70 cm).

#include <QString>
#include <cstdint>

// The ADIF band holding the frequency ("2m", "70cm", "13cm"); empty outside every band.
QString AdifBandOf(int64_t hz);

// The satellite band letter of the frequency: H 15 m, A 10 m, V 2 m, U 70 cm, L 23 cm,
// S 13 cm, S2 9 cm, C 6 cm, X 3 cm, K 1.25 cm, R 6 mm; empty for a band without one.
QString SatelliteBandLetter(int64_t hz);

// "V/U" from the uplink and downlink; empty unless both bands have a letter.
QString SatelliteModeOf(int64_t uplinkHz, int64_t downlinkHz);

// Megahertz with six decimals, as ADIF's FREQ takes them: 145950000 → "145.950000".
QString MegahertzText(int64_t hz);
