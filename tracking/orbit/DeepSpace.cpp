/*
 * Adds the pull of the Sun and the Moon to a satellite's mean elements and, for orbits in step
 * with the Earth's rotation, the resonance with its gravity field. The constructor does the epoch
 * work once: it turns each perturber's geometry into secular rates and periodic coefficients,
 * picks the resonance and tabulates integrator states forwards and backwards. ApplySecular moves
 * elements to a time in minutes from the epoch, and ApplyPeriodics adds the oscillating terms for
 * such a time. Both change the elements they are given but not the object, so repeated calls need
 * fresh elements and may come in any order of time.
 */
#include "DeepSpace.h"

#include "EarthFrames.h"
#include "OrbitConstants.h"

#include <algorithm>
#include <cmath>

namespace {

using orbit::Ke;
using orbit::TwoPi;

// The Earth's rotation, radians per minute of solar time.
constexpr double EarthTurnPerMinute = 4.37526908801129966e-3;

// The Sun's and the Moon's orbits as the model takes them: eccentricities, mean motions
// (radians per minute) and the strength of their pull (the C1 constants).
constexpr double SunEccentricity = 0.01675;
constexpr double MoonEccentricity = 0.05490;
// As a check, 2 pi divided by this is about 525970 minutes, or 365.26 days; the Moon's value below
// gives about 27.55 days, its time from perigee to perigee.
constexpr double SunMeanMotion = 1.19459e-5;
constexpr double MoonMeanMotion = 1.5835218e-4;
constexpr double SunStrength = 2.9864797e-6;
constexpr double MoonStrength = 4.7968065e-7;
// The ecliptic's inclination to the equator (sine and cosine), and the Sun's argument of
// perigee (cosine and sine), fixed.
constexpr double SinEcliptic = 0.39785416;
// Sine and cosine belong to one angle, about 23.44 degrees, and can only be changed as a pair.
constexpr double CosEcliptic = 0.91744867;
// The negative sine puts this angle in the fourth quadrant, near 281 degrees.
constexpr double CosSunPerigee = 0.1945905;
constexpr double SinSunPerigee = -0.98088458;

// The resonance integrator's step, minutes, and the weeks of steps kept from the epoch.
constexpr double IntegratorStep = 720.0;
constexpr double HalfStepSquared = IntegratorStep * IntegratorStep / 2.0;
constexpr int StepsKeptAhead = 60; // 30 days
// 10 days. Each table also holds the epoch state itself, so they have 61 and 21 entries; times
// beyond them are still reached, by stepping on from the last entry.
constexpr int StepsKeptBehind = 20;

// Inclinations closer than 3 degrees to 0 or 180 leave the node's lunar-solar rate out.
constexpr double NearEquatorial = 5.2359877e-2;

// The third-body terms of one perturber (the Sun or the Moon) on the satellite's orbit: the
// direction cosines and their products that both the secular rates and the periodics use.
struct ThirdBody {
    // S1 to S4 carry the perturber's strength divided by the satellite's mean motion; S5 to S7 and
    // the Z terms hold only geometry and eccentricity.
    double S1, S2, S3, S4, S5, S6, S7;
    double Z1, Z2, Z3, Z11, Z12, Z13, Z21, Z22, Z23, Z31, Z32, Z33;
};

// `cosG`/`sinG`: the perturber's argument of perigee; `cosI`/`sinI`: its orbit's inclination to
// the equator; `cosH`/`sinH`: its node seen from the satellite's node; `strength` its C1.
ThirdBody Perturbation(double cosG, double sinG, double cosI, double sinI, double cosH, double sinH,
                       double strength, const MeanElements& satellite) {
    const double cosIm = std::cos(satellite.Inclination), sinIm = std::sin(satellite.Inclination);
    const double cosW = std::cos(satellite.ArgPerigee), sinW = std::sin(satellite.ArgPerigee);
    const double e = satellite.Eccentricity;
    const double e2 = e * e;
    // The eccentricity must stay below 1: at 1 beta is 0 and S2 below divides by it.
    const double beta2 = 1.0 - e2;
    const double beta = std::sqrt(beta2);

    // The perturber's perigee direction and the direction 90 degrees ahead of it in its orbit,
    // turned into axes that start at the satellite's node: a1, a7, a8 are the first one's
    // components, a3, a9, a10 the second one's.
    const double a1 = cosG * cosH + sinG * cosI * sinH;
    const double a3 = -sinG * cosH + cosG * cosI * sinH;
    const double a7 = -cosG * sinH + sinG * cosI * cosH;
    const double a8 = sinG * sinI;
    const double a9 = sinG * sinH + cosG * cosI * cosH;
    const double a10 = cosG * sinI;
    // Tilts both directions by the satellite's inclination. a2 and a4 then lie in the satellite's
    // orbital plane, a5 and a6 along its normal.
    const double a2 = cosIm * a7 + sinIm * a8;
    const double a4 = cosIm * a9 + sinIm * a10;
    const double a5 = -sinIm * a7 + cosIm * a8;
    const double a6 = -sinIm * a9 + cosIm * a10;

    // Turns the in-plane parts by the argument of perigee: x1 and x2 point along the satellite's
    // perigee, x3 and x4 90 degrees ahead. x5 to x8 weight the normal parts with the same angle.
    const double x1 = a1 * cosW + a2 * sinW;
    const double x2 = a3 * cosW + a4 * sinW;
    const double x3 = -a1 * sinW + a2 * cosW;
    const double x4 = -a3 * sinW + a4 * cosW;
    const double x5 = a5 * sinW;
    const double x6 = a6 * sinW;
    const double x7 = a5 * cosW;
    const double x8 = a6 * cosW;

    ThirdBody b;
    b.Z31 = 12.0 * x1 * x1 - 3.0 * x3 * x3;
    b.Z32 = 24.0 * x1 * x2 - 6.0 * x3 * x4;
    b.Z33 = 12.0 * x2 * x2 - 3.0 * x4 * x4;
    // First stage of Z1 to Z3. They need Z31 to Z33 from the lines above and are completed further
    // down.
    b.Z1 = 3.0 * (a1 * a1 + a2 * a2) + b.Z31 * e2;
    b.Z2 = 6.0 * (a1 * a3 + a2 * a4) + b.Z32 * e2;
    b.Z3 = 3.0 * (a3 * a3 + a4 * a4) + b.Z33 * e2;
    b.Z11 = -6.0 * a1 * a5 + e2 * (-24.0 * x1 * x7 - 6.0 * x3 * x5);
    b.Z12 =
        -6.0 * (a1 * a6 + a3 * a5) + e2 * (-24.0 * (x2 * x7 + x1 * x8) - 6.0 * (x3 * x6 + x4 * x5));
    b.Z13 = -6.0 * a3 * a6 + e2 * (-24.0 * x2 * x8 - 6.0 * x4 * x6);
    b.Z21 = 6.0 * a2 * a5 + e2 * (24.0 * x1 * x5 - 6.0 * x3 * x7);
    b.Z22 =
        6.0 * (a4 * a5 + a2 * a6) + e2 * (24.0 * (x2 * x5 + x1 * x6) - 6.0 * (x4 * x7 + x3 * x8));
    b.Z23 = 6.0 * a4 * a6 + e2 * (24.0 * x2 * x6 - 6.0 * x4 * x8);
    // Second stage: each value is doubled and gets its beta2 term. The lines read what they
    // overwrite, so running them twice would give a different result.
    b.Z1 = b.Z1 + b.Z1 + beta2 * b.Z31;
    b.Z2 = b.Z2 + b.Z2 + beta2 * b.Z32;
    b.Z3 = b.Z3 + b.Z3 + beta2 * b.Z33;
    // The division by the mean motion makes the effect grow for slow, high orbits. S2, S4 and S1
    // are built from S3 in this order; S1 is 0 for a circular orbit, which then has no lunar-solar
    // eccentricity terms.
    b.S3 = strength / satellite.MeanMotion;
    b.S2 = -0.5 * b.S3 / beta;
    b.S4 = b.S3 * beta;
    b.S1 = -15.0 * e * b.S4;
    b.S5 = x1 * x3 + x2 * x4;
    b.S6 = x2 * x3 + x1 * x4;
    b.S7 = x2 * x4 - x1 * x3;
    return b;
}

} // namespace

DeepSpace::DeepSpace(const DeepSpaceEpoch& epoch) {
    const MeanElements& el = epoch.Elements;
    // Epoch values kept for later: the resonance code measures from them, whatever the elements
    // passed to the Apply methods hold by then.
    FMeanMotion = el.MeanMotion;
    FArgPerigee = el.ArgPerigee;
    FArgPerigeeDot = epoch.ArgPerigeeDot;
    // The sum is a Julian date. Day 0 is 0h on 31 December 1949, so 1 January 1950 at 0h is day 1;
    // the count from 1900 below starts from the same convention.
    FGreenwichAtEpoch = GreenwichMeanSiderealTime(epoch.DaysSince1950 + 2433281.5);

    const double e = el.Eccentricity;
    const double e2 = e * e;
    const double sinI = std::sin(el.Inclination), cosI = std::cos(el.Inclination);
    const double sinNode = std::sin(el.Node), cosNode = std::cos(el.Node);

    // The Moon's orbit at epoch: its node on the ecliptic turns once in 18.6 years, and with it
    // its inclination to the equator and its argument of perigee measured from the equator.
    const double day = epoch.DaysSince1950 + 18261.5; // days from 1900 January 0.5
    // fmod keeps the sign of its argument, so for recent dates the node is negative. That does no
    // harm, as it ends up only in sines and cosines, where whole turns drop out.
    const double moonNode = std::fmod(4.5236020 - 9.2422029e-4 * day, TwoPi);
    const double sinMoonNode = std::sin(moonNode), cosMoonNode = std::cos(moonNode);
    // The cosine stays between about 0.878 and 0.949, an inclination of 28.6 to 18.3 degrees, so
    // the sine below is never near 0 and can be divided by.
    const double cosMoonI = 0.91375164 - 0.03568096 * cosMoonNode;
    const double sinMoonI = std::sqrt(1.0 - cosMoonI * cosMoonI);
    const double sinMoonH = 0.089683511 * sinMoonNode / sinMoonI;
    // The positive root is the right one because this node stays within about 13 degrees of 0.
    const double cosMoonH = std::sqrt(1.0 - sinMoonH * sinMoonH);
    const double moonPerigeeLongitude = 5.8351514 + 0.0019443680 * day;
    const double moonG = moonPerigeeLongitude +
                         std::atan2(SinEcliptic * sinMoonNode / sinMoonI,
                                    cosMoonH * cosMoonNode + CosEcliptic * sinMoonH * sinMoonNode) -
                         moonNode;

    const ThirdBody sun = Perturbation(CosSunPerigee, SinSunPerigee, CosEcliptic, SinEcliptic,
                                       cosNode, sinNode, SunStrength, el);
    // The last two angle arguments are the cosine and sine of the difference between the
    // satellite's node and the Moon's, written out with the addition formulas. The Sun's node is
    // the zero point itself, so the call above passes the satellite's node unchanged.
    const ThirdBody moon = Perturbation(std::cos(moonG), std::sin(moonG), cosMoonI, sinMoonI,
                                        cosMoonH * cosNode + sinMoonH * sinNode,
                                        sinNode * cosMoonH - cosNode * sinMoonH, MoonStrength, el);

    // The net rate, 0.2299715 - 0.0019444 = 0.2280271 radians a day, is MoonMeanMotion times 1440,
    // so ApplyPeriodics carries this anomaly on at the same pace.
    FMoonAnomaly = std::fmod(4.7199672 + 0.22997150 * day - moonPerigeeLongitude, TwoPi);
    FSunAnomaly = std::fmod(6.2565837 + 0.017201977 * day, TwoPi);

    // Folds one perturber's terms into the factors that Periodic multiplies by its time functions:
    // the suffixes 2 and 3 go with f2 and f3, and 4 with the sine of the anomaly. The 4 terms
    // scale with the perturber's own eccentricity.
    auto periodic = [e2](const ThirdBody& b, double perturberEccentricity) {
        PeriodicCoefficients c;
        c.E2 = 2.0 * b.S1 * b.S6;
        c.E3 = 2.0 * b.S1 * b.S7;
        c.I2 = 2.0 * b.S2 * b.Z12;
        c.I3 = 2.0 * b.S2 * (b.Z13 - b.Z11);
        c.L2 = -2.0 * b.S3 * b.Z2;
        c.L3 = -2.0 * b.S3 * (b.Z3 - b.Z1);
        c.L4 = -2.0 * b.S3 * (-21.0 - 9.0 * e2) * perturberEccentricity;
        c.Gh2 = 2.0 * b.S4 * b.Z32;
        c.Gh3 = 2.0 * b.S4 * (b.Z33 - b.Z31);
        c.Gh4 = -18.0 * b.S4 * perturberEccentricity;
        c.H2 = -2.0 * b.S2 * b.Z22;
        c.H3 = -2.0 * b.S2 * (b.Z23 - b.Z21);
        return c;
    };
    FSun = periodic(sun, SunEccentricity);
    FMoon = periodic(moon, MoonEccentricity);

    // Secular lunar-solar rates.
    const bool nearEquatorial =
        el.Inclination < NearEquatorial || el.Inclination > M_PI - NearEquatorial;
    // Each secular rate is a strength factor times the perturber's mean motion times a geometric
    // sum, in units per minute.
    const double sunE = sun.S1 * SunMeanMotion * sun.S5;
    const double sunI = sun.S2 * SunMeanMotion * (sun.Z11 + sun.Z13);
    const double sunM = -SunMeanMotion * sun.S3 * (sun.Z1 + sun.Z3 - 14.0 - 6.0 * e2);
    const double sunGh = sun.S4 * SunMeanMotion * (sun.Z31 + sun.Z33 - 6.0);
    // The node's rate has to be divided by sin(inclination), which would blow up near 0 or 180
    // degrees. The Sun's is divided here, the Moon's only where it is added.
    double sunH = nearEquatorial ? 0.0 : -SunMeanMotion * sun.S2 * (sun.Z21 + sun.Z23);
    if (sinI != 0)
        sunH /= sinI;
    FEDot = sunE + moon.S1 * MoonMeanMotion * moon.S5;
    FIDot = sunI + moon.S2 * MoonMeanMotion * (moon.Z11 + moon.Z13);
    FMDot = sunM - MoonMeanMotion * moon.S3 * (moon.Z1 + moon.Z3 - 14.0 - 6.0 * e2);
    const double moonGh = moon.S4 * MoonMeanMotion * (moon.Z31 + moon.Z33 - 6.0);
    const double moonH = nearEquatorial ? 0.0 : -MoonMeanMotion * moon.S2 * (moon.Z21 + moon.Z23);
    // sunH already contains the division by sinI and needs only cosI; the Moon's share below still
    // needs cosI / sinI. Treating the two alike would divide once too often or not at all.
    FArgPerigeeLsDot = sunGh - cosI * sunH + moonGh;
    FNodeLsDot = sunH;
    if (sinI != 0) {
        FArgPerigeeLsDot -= cosI / sinI * moonH;
        FNodeLsDot += moonH / sinI;
    }

    // Resonances: a period between 20 and 30 hours (one-day), or of 11.3 to 12.7 hours with an
    // eccentricity of 0.5 or more (half-day, Molniya orbits).
    const double n = el.MeanMotion;
    // A period of 1436 minutes gives n = 0.004375 and falls in this range. The two ranges do not
    // overlap, so at most one resonance is chosen.
    if (n > 0.0034906585 && n < 0.0052359877)
        FResonance = Resonance::OneDay;
    // A 718-minute orbit, n = 0.00875, counts as resonant with an eccentricity of 0.7 but not with
    // 0.01.
    if (n >= 8.26e-3 && n <= 9.24e-3 && e >= 0.5)
        FResonance = Resonance::HalfDay;
    // The step tables stay empty here; ApplySecular makes the same test before it touches them.
    if (FResonance == Resonance::None)
        return;

    const double theta = FGreenwichAtEpoch;
    // Kepler's third law gives 1/a in Earth radii: n = 0.004375 yields about 0.151, an axis of 6.6
    // radii.
    const double aOverN = std::pow(n / Ke, 2.0 / 3.0); // the semi-major axis, inverted
    if (FResonance == Resonance::HalfDay) {
        // Eccentricity functions G(l,p,q), fitted polynomials.
        const double e3 = e * e2;
        const double g201 = -0.306 - (e - 0.64) * 0.440;
        // Left unset because both branches of the tests below fill them. The fits change at
        // different eccentricities, 0.65, 0.7 and 0.715, so the branches cannot be merged.
        double g211, g310, g322, g410, g422, g520, g521, g532, g533;
        if (e <= 0.65) {
            g211 = 3.616 - 13.2470 * e + 16.2900 * e2;
            g310 = -19.302 + 117.3900 * e - 228.4190 * e2 + 156.5910 * e3;
            g322 = -18.9068 + 109.7927 * e - 214.6334 * e2 + 146.5816 * e3;
            g410 = -41.122 + 242.6940 * e - 471.0940 * e2 + 313.9530 * e3;
            g422 = -146.407 + 841.8800 * e - 1629.014 * e2 + 1083.4350 * e3;
            g520 = -532.114 + 3017.977 * e - 5740.032 * e2 + 3708.2760 * e3;
        } else {
            g211 = -72.099 + 331.819 * e - 508.738 * e2 + 266.724 * e3;
            g310 = -346.844 + 1582.851 * e - 2415.925 * e2 + 1246.113 * e3;
            g322 = -342.585 + 1554.908 * e - 2366.899 * e2 + 1215.972 * e3;
            g410 = -1052.797 + 4758.686 * e - 7193.992 * e2 + 3651.957 * e3;
            g422 = -3581.690 + 16178.110 * e - 24462.770 * e2 + 12422.520 * e3;
            // Three ranges for this one: the cubic above up to 0.65, the quadratic up to and
            // including 0.715, the other cubic beyond. At e = 0.7 the quadratic applies and gives
            // about 43.6.
            g520 = e > 0.715 ? -5149.66 + 29936.92 * e - 54087.36 * e2 + 31324.56 * e3
                             : 1464.74 - 4664.75 * e + 3763.64 * e2;
        }
        if (e < 0.7) {
            g533 = -919.22770 + 4988.6100 * e - 9064.7700 * e2 + 5542.21 * e3;
            g521 = -822.71072 + 4568.6173 * e - 8491.4146 * e2 + 5337.524 * e3;
            g532 = -853.66600 + 4690.2500 * e - 8624.7700 * e2 + 5341.4 * e3;
        } else {
            g533 = -37995.780 + 161616.52 * e - 229838.20 * e2 + 109377.94 * e3;
            g521 = -51752.104 + 218913.95 * e - 309468.16 * e2 + 146349.42 * e3;
            g532 = -40023.880 + 170470.89 * e - 242699.48 * e2 + 115605.82 * e3;
        }
        // Inclination functions F(l,m,p).
        const double cos2 = cosI * cosI;
        const double sin2 = sinI * sinI;
        const double f220 = 0.75 * (1.0 + 2.0 * cosI + cos2);
        const double f221 = 1.5 * sin2;
        const double f321 = 1.875 * sinI * (1.0 - 2.0 * cosI - 3.0 * cos2);
        const double f322 = -1.875 * sinI * (1.0 + 2.0 * cosI - 3.0 * cos2);
        const double f441 = 35.0 * sin2 * f220;
        const double f442 = 39.3750 * sin2 * sin2;
        const double f522 = 9.84375 * sinI *
                            (sin2 * (1.0 - 2.0 * cosI - 5.0 * cos2) +
                             0.33333333 * (-2.0 + 4.0 * cosI + 6.0 * cos2));
        const double f523 = sinI * (4.92187512 * sin2 * (-2.0 - 4.0 * cosI + 10.0 * cos2) +
                                    6.56250012 * (1.0 + 2.0 * cosI - 3.0 * cos2));
        const double f542 =
            29.53125 * sinI * (2.0 - 8.0 * cosI + cos2 * (-12.0 + 8.0 * cosI + 10.0 * cos2));
        const double f543 =
            29.53125 * sinI * (-2.0 - 8.0 * cosI + cos2 * (12.0 + 8.0 * cosI - 10.0 * cos2));
        // Amplitudes of the resonant tesseral harmonics J(l,m).
        constexpr double Root22 = 1.7891679e-6, Root32 = 3.7393792e-7, Root44 = 7.3636953e-9;
        constexpr double Root52 = 1.1428639e-7, Root54 = 2.1765803e-9;
        double k = 3.0 * n * n * aOverN * aOverN;
        FD2201 = k * Root22 * f220 * g201;
        FD2211 = k * Root22 * f221 * g211;
        // One more factor 1/a for each higher degree of the gravity field. k is carried along, so
        // the groups must stay in the order of degree 2, 3, 4, 5.
        k *= aOverN;
        FD3210 = k * Root32 * f321 * g310;
        FD3222 = k * Root32 * f322 * g322;
        k *= aOverN;
        // The factor 2 marks the terms that ResonanceRates evaluates at twice the resonant
        // longitude.
        FD4410 = 2.0 * k * Root44 * f441 * g410;
        FD4422 = 2.0 * k * Root44 * f442 * g422;
        k *= aOverN;
        FD5220 = k * Root52 * f522 * g520;
        FD5232 = k * Root52 * f523 * g532;
        FD5421 = 2.0 * k * Root54 * f542 * g521;
        FD5433 = 2.0 * k * Root54 * f543 * g533;
        // The argument of perigee is left out of this longitude and enters through the phases in
        // ResonanceRates instead. ApplySecular undoes exactly this combination, so the two must
        // change together.
        FLambda0 = std::fmod(el.MeanAnomaly + el.Node + el.Node - theta - theta, TwoPi);
        // The epoch mean motion is taken off because ResonanceRates adds the integrated one, which
        // starts at that value.
        FLambdaDot = epoch.MeanAnomalyDot + FMDot +
                     2.0 * (epoch.NodeDot + FNodeLsDot - EarthTurnPerMinute) - n;
    } else {
        constexpr double Q22 = 1.7891679e-6, Q31 = 2.1460748e-6, Q33 = 2.2123015e-7;
        const double g200 = 1.0 + e2 * (-2.5 + 0.8125 * e2);
        const double g310 = 1.0 + 2.0 * e2;
        const double g300 = 1.0 + e2 * (-6.0 + 6.60937 * e2);
        const double f220 = 0.75 * (1.0 + cosI) * (1.0 + cosI);
        const double f311 = 0.9375 * sinI * sinI * (1.0 + 3.0 * cosI) - 0.75 * (1.0 + cosI);
        const double f330 = 1.875 * (1.0 + cosI) * (1.0 + cosI) * (1.0 + cosI);
        const double k = 3.0 * n * n * aOverN * aOverN;
        // The factors 2, 3 and 1 in FDel2, FDel3 and FDel1 match the multiples of the longitude in
        // ResonanceRates; the degree 3 terms have one more 1/a.
        FDel2 = 2.0 * k * f220 * g200 * Q22;
        FDel3 = 3.0 * k * f330 * g300 * Q33 * aOverN;
        FDel1 = k * f311 * g310 * Q31 * aOverN;
        // Here the argument of perigee is part of the longitude, unlike in the half-day case, and
        // ApplySecular takes it off again.
        FLambda0 = std::fmod(el.MeanAnomaly + el.Node + el.ArgPerigee - theta, TwoPi);
        FLambdaDot = epoch.MeanAnomalyDot + epoch.ArgPerigeeDot + epoch.NodeDot -
                     EarthTurnPerMinute + FMDot + FArgPerigeeLsDot + FNodeLsDot - n;
    }

    // Entry k is the state k * 720 minutes after the epoch: entry 2 belongs to 1440 minutes. In
    // FBehind the same index means that many minutes before it.
    FAhead.push_back({FLambda0, FMeanMotion});
    for (int k = 0; k < StepsKeptAhead; ++k)
        FAhead.push_back(Advance(FAhead.back(), k * IntegratorStep, IntegratorStep));
    FBehind.push_back({FLambda0, FMeanMotion});
    for (int k = 0; k < StepsKeptBehind; ++k)
        FBehind.push_back(Advance(FBehind.back(), -k * IntegratorStep, -IntegratorStep));
}

// Derivatives of the resonant longitude and mean motion at one state. The time `atime`, minutes
// from the epoch, matters only in the half-day case, where the perigee has moved on by then.
DeepSpace::Rates DeepSpace::ResonanceRates(const Resonant& state, double atime) const {
    const double lambda = state.Lambda;
    Rates r;
    r.LambdaDot = state.Motion + FLambdaDot;
    if (FResonance == Resonance::OneDay) {
        // Phases of the resonant harmonics (J22, J31, J33).
        constexpr double P31 = 0.13130908, P22 = 2.8843198, P33 = 0.37448087;
        r.MotionDot = FDel1 * std::sin(lambda - P31) + FDel2 * std::sin(2.0 * (lambda - P22)) +
                      FDel3 * std::sin(3.0 * (lambda - P33));
        // The chain rule: the derivative by longitude times the longitude's own rate, hence the
        // factors 2 and 3 from inside the sines.
        r.MotionDotDot =
            (FDel1 * std::cos(lambda - P31) + 2.0 * FDel2 * std::cos(2.0 * (lambda - P22)) +
             3.0 * FDel3 * std::cos(3.0 * (lambda - P33))) *
            r.LambdaDot;
        return r;
    }
    constexpr double G22 = 5.7686396, G32 = 0.95240898, G44 = 1.8014998, G52 = 1.0508330;
    constexpr double G54 = 4.4108898;
    const double w = FArgPerigee + FArgPerigeeDot * atime;
    const double w2 = w + w;
    const double l2 = lambda + lambda;
    r.MotionDot = FD2201 * std::sin(w2 + lambda - G22) + FD2211 * std::sin(lambda - G22) +
                  FD3210 * std::sin(w + lambda - G32) + FD3222 * std::sin(-w + lambda - G32) +
                  FD4410 * std::sin(w2 + l2 - G44) + FD4422 * std::sin(l2 - G44) +
                  FD5220 * std::sin(w + lambda - G52) + FD5232 * std::sin(-w + lambda - G52) +
                  FD5421 * std::sin(w + l2 - G54) + FD5433 * std::sin(-w + l2 - G54);
    // The second derivative follows the longitude alone and leaves out the perigee's slow turning;
    // the factor 2 covers the terms in twice the longitude.
    r.MotionDotDot = (FD2201 * std::cos(w2 + lambda - G22) + FD2211 * std::cos(lambda - G22) +
                      FD3210 * std::cos(w + lambda - G32) + FD3222 * std::cos(-w + lambda - G32) +
                      FD5220 * std::cos(w + lambda - G52) + FD5232 * std::cos(-w + lambda - G52) +
                      2.0 * (FD4410 * std::cos(w2 + l2 - G44) + FD4422 * std::cos(l2 - G44) +
                             FD5421 * std::cos(w + l2 - G54) + FD5433 * std::cos(-w + l2 - G54))) *
                     r.LambdaDot;
    return r;
}

DeepSpace::Resonant DeepSpace::Advance(const Resonant& state, double atime, double step) const {
    // A second-order Taylor step; its square term keeps the full step's length whatever the
    // direction.
    const Rates r = ResonanceRates(state, atime);
    return {state.Lambda + r.LambdaDot * step + r.MotionDot * HalfStepSquared,
            state.Motion + r.MotionDot * step + r.MotionDotDot * HalfStepSquared};
}

void DeepSpace::ApplySecular(double t, MeanElements& el) const {
    // `t` is in minutes from the epoch, negative before it. The node and perigee must be advanced
    // first, as the resonant mean anomaly at the end is worked out from them.
    el.Eccentricity += FEDot * t;
    el.Inclination += FIDot * t;
    el.ArgPerigee += FArgPerigeeLsDot * t;
    el.Node += FNodeLsDot * t;
    el.MeanAnomaly += FMDot * t;
    if (FResonance == Resonance::None)
        return;

    // The resonant mean longitude and mean motion, integrated from the epoch in half-day steps
    // up to the last step within a half day of `t`, then carried to `t` by a Taylor series.
    // Always counted from the epoch, the value does not depend on the instants asked before.
    const double step = t >= 0 ? IntegratorStep : -IntegratorStep;
    // Starts one step low and lets the loop settle the count, so rounding in the division cannot
    // overshoot. For t = 2000 the start is 1; 1280 minutes remain, so it becomes 2, and 560
    // remain.
    size_t steps = size_t(std::max(0.0, std::floor(std::fabs(t) / IntegratorStep) - 1.0));
    while (std::fabs(t - double(steps) * step) >= IntegratorStep)
        ++steps;
    const std::vector<Resonant>& table = t >= 0 ? FAhead : FBehind;
    // Within the table no step is computed. For t = 72000, 50 days, 100 steps are needed: the
    // state comes from entry 60 and 40 more are integrated.
    size_t k = std::min(steps, table.size() - 1);
    Resonant state = table[k];
    for (; k < steps; ++k)
        state = Advance(state, double(k) * step, step);
    const double atime = double(steps) * step;
    const Rates r = ResonanceRates(state, atime);
    // Has the sign of `t` and is shorter than one step, which bounds the length of the series
    // below.
    const double rest = t - atime;
    const double n = state.Motion + r.MotionDot * rest + r.MotionDotDot * rest * rest * 0.5;
    const double longitude = state.Lambda + r.LambdaDot * rest + r.MotionDot * rest * rest * 0.5;
    const double theta = std::fmod(FGreenwichAtEpoch + t * EarthTurnPerMinute, TwoPi);
    // The inverse of the constructor's longitude, with the sidereal angle moved on to `t`. It
    // replaces the mean anomaly advanced above instead of adding to it.
    if (FResonance == Resonance::OneDay)
        el.MeanAnomaly = longitude - el.Node - el.ArgPerigee + theta;
    else
        el.MeanAnomaly = longitude - 2.0 * el.Node + 2.0 * theta;
    // Equals n up to rounding, and replaces the mean motion the elements came with.
    el.MeanMotion = FMeanMotion + (n - FMeanMotion);
}

DeepSpace::PeriodicTerms DeepSpace::Periodic(const PeriodicCoefficients& c, double meanAnomaly,
                                             double eccentricity) {
    // The true anomaly to first order in the eccentricity, enough for the small eccentricities of
    // the two perturbers.
    const double f = meanAnomaly + 2.0 * eccentricity * std::sin(meanAnomaly);
    const double sinF = std::sin(f);
    // f2 and f3 equal -cos(2f)/4 and -sin(2f)/4: they run through two cycles per revolution of the
    // perturber and stay within a quarter of 0.
    const double f2 = 0.5 * sinF * sinF - 0.25;
    const double f3 = -0.5 * sinF * std::cos(f);
    return {c.E2 * f2 + c.E3 * f3, c.I2 * f2 + c.I3 * f3, c.L2 * f2 + c.L3 * f3 + c.L4 * sinF,
            c.Gh2 * f2 + c.Gh3 * f3 + c.Gh4 * sinF, c.H2 * f2 + c.H3 * f3};
}

void DeepSpace::ApplyPeriodics(double t, MeanElements& el) const {
    const PeriodicTerms sun = Periodic(FSun, FSunAnomaly + SunMeanMotion * t, SunEccentricity);
    const PeriodicTerms moon = Periodic(FMoon, FMoonAnomaly + MoonMeanMotion * t, MoonEccentricity);
    const double pe = sun.E + moon.E;
    const double pinc = sun.I + moon.I;
    const double pl = sun.L + moon.L;
    double pgh = sun.Gh + moon.Gh;
    double ph = sun.H + moon.H;

    // The inclination is changed first, and the sine, the cosine and the test below all use the
    // new value.
    el.Inclination += pinc;
    el.Eccentricity += pe;
    const double sinI = std::sin(el.Inclination), cosI = std::cos(el.Inclination);
    // 0.2 radians is about 11.5 degrees; above it sin(inclination) is large enough to divide by.
    if (el.Inclination >= 0.2) {
        ph /= sinI;
        // Uses the node term already divided by the sine, so the order of these two lines matters.
        pgh -= cosI * ph;
        el.ArgPerigee += pgh;
        el.Node += ph;
        el.MeanAnomaly += pl;
        return;
    }
    // Near the equator the node is ill-defined: Lyddane's form applies the periodics to the
    // components of the inclination vector and to the mean longitude instead.
    const double sinNode = std::sin(el.Node), cosNode = std::cos(el.Node);
    // alpha and beta are the inclination vector's components with the periodics added to first
    // order; atan2 gets the new node from them without dividing by a small sine.
    const double alpha = sinI * sinNode + (ph * cosNode + pinc * cosI * sinNode);
    const double beta = sinI * cosNode + (-ph * sinNode + pinc * cosI * cosNode);
    const double node = std::fmod(el.Node, TwoPi);
    // Taken before the node and the mean anomaly change, as the perigee is found from this sum
    // afterwards.
    const double longitude =
        (el.MeanAnomaly + el.ArgPerigee + cosI * node) + (pl + pgh - pinc * node * sinI);
    double newNode = std::atan2(alpha, beta);
    // atan2 may land a whole turn away: with node 3.1 and newNode -3.1 the result becomes 3.18.
    // The node is multiplied by cosI below, so an extra turn there would shift the perigee by
    // something other than a whole turn.
    if (std::fabs(node - newNode) > M_PI)
        newNode += newNode < node ? TwoPi : -TwoPi;
    el.Node = newNode;
    el.MeanAnomaly += pl;
    // The perigee takes what remains of the longitude, so it has to come after the new node and
    // mean anomaly are in place.
    el.ArgPerigee = longitude - el.MeanAnomaly - cosI * el.Node;
}
