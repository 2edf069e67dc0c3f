/*
 * Turns a satellite's mean elements into a position and velocity at a given time. The constructor
 * works out once what does not depend on time: the recovered mean motion, the secular rates and
 * the drag and long-period coefficients. Propagate is const and starts again from those epoch
 * values on every call. Inside the model lengths are earth radii, angles radians and time minutes,
 * and the state is scaled to km and km/s at the very end. Orbits of long period also pass through
 * a DeepSpace object at two points of each propagation.
 */
#include "Sgp4.h"

#include "OrbitConstants.h"

#include <cmath>

namespace {

using orbit::DegToRad;
using orbit::Ke;
using orbit::TwoPi;
constexpr double EarthRadiusKm = orbit::Wgs72EarthRadiusKm;
// The harmonics belong with the WGS-72 radius above. Two-line sets are fitted with this gravity
// model, so exchanging one value for a newer figure makes predictions worse, not better.
constexpr double J2 = 0.001082616;
constexpr double J3 = -0.00000253881;
constexpr double J4 = -0.00000165597;
constexpr double J3OverJ2 = J3 / J2;
constexpr double TwoThirds = 2.0 / 3.0;

// One earth radius per (1/Ke) minutes, in km/s: the model's unit of speed.
const double KmPerSecond = EarthRadiusKm * Ke / 60.0;

// The density function's reference heights: s = 78 km and q0 = 120 km above the surface.
constexpr double S0Km = 78.0;
constexpr double Q0Km = 120.0;

struct Recovered {
    double MeanMotion;    // radians per minute, with the J2 part of the mean motion taken out
    double SemiMajorAxis; // earth radii
};

// The element set's mean motion is Kozai's; the model's equations want Brouwer's.
Recovered RecoverMeanMotion(double kozaiMeanMotion, double eccentricity, double cosI) {
    // The mean motion must be positive and the eccentricity below 1, or the divisions and the
    // square root below have no finite result.
    const double beta2 = 1.0 - eccentricity * eccentricity;
    // The sign follows the inclination: for a polar orbit cosI is 0, d1 is negative and the
    // recovered motion comes out slightly faster than Kozai's. At cosI² = 1/3 the correction
    // vanishes.
    const double d1 = 0.75 * J2 * (3.0 * cosI * cosI - 1.0) / (std::sqrt(beta2) * beta2);
    const double a1 = std::pow(Ke / kozaiMeanMotion, TwoThirds);
    double delta = d1 / (a1 * a1);
    // The correction depends on the axis being sought, so it is estimated from a1, used to improve
    // the axis to a0, and then taken once more from a0.
    const double a0 =
        a1 * (1.0 - delta * delta - delta * (1.0 / 3.0 + 134.0 * delta * delta / 81.0));
    delta = d1 / (a0 * a0);
    const double n = kozaiMeanMotion / (1.0 + delta);
    return {n, std::pow(Ke / n, TwoThirds)};
}

// 15 revolutions a day give 15 * 2π / 1440 = 0.0654 rad/min, a period of 96 minutes.
double RevPerDayToRadPerMinute(double revPerDay) {
    return revPerDay * TwoPi / 1440.0;
}

// Days from 1949 December 31 0h UTC, the deep-space terms' time scale.
double JulianDateOf1950Epoch(double unixSeconds) {
    // The result is a count of days, not a full Julian date: Unix time 0 gives 7306.
    return unixSeconds / 86400.0 + (2440587.5 - 2433281.5);
}

} // namespace

// Needs no Sgp4 object, so the elements are not checked here. ParseTwoLines already ensures a
// positive mean motion and an eccentricity below 1.
double Sgp4::PeriodMinutes(const TwoLineElements& elements) {
    const double n = RevPerDayToRadPerMinute(elements.MeanMotionRevPerDay);
    const double e = elements.Eccentricity;
    const double cosI = std::cos(elements.InclinationDeg * DegToRad);
    return TwoPi / RecoverMeanMotion(n, e, cosI).MeanMotion;
}

double Sgp4::PeriodMinutes() const {
    return TwoPi / FMeanMotion;
}

// Kepler's third law gives the axis back from the stored mean motion, as the constructor keeps its
// own value only as a local.
double Sgp4::SemiMajorAxisKm() const {
    return std::pow(Ke / FMeanMotion, TwoThirds) * EarthRadiusKm;
}

Sgp4::Sgp4(const TwoLineElements& elements) : FEpochUnix(elements.EpochUnix) {
    const QString name = elements.DisplayName();
    // Both checks must come before RecoverMeanMotion, which divides by the mean motion and takes
    // the root of 1 - e².
    if (elements.MeanMotionRevPerDay <= 0)
        throw OrbitError(QStringLiteral("%1: the mean motion must be greater than 0").arg(name));
    if (elements.Eccentricity < 0 || elements.Eccentricity >= 1)
        throw OrbitError(
            QStringLiteral("%1: the eccentricity must be from 0 to below 1").arg(name));
    FInclination = elements.InclinationDeg * DegToRad;
    FNode = elements.RightAscensionDeg * DegToRad;
    FEccentricity = elements.Eccentricity;
    FArgPerigee = elements.ArgumentOfPerigeeDeg * DegToRad;
    FMeanAnomaly = elements.MeanAnomalyDeg * DegToRad;
    FBStar = elements.BStar;

    const double e = FEccentricity;
    FCosI = std::cos(FInclination);
    FSinI = std::sin(FInclination);
    const double cosI2 = FCosI * FCosI;
    const Recovered recovered =
        RecoverMeanMotion(RevPerDayToRadPerMinute(elements.MeanMotionRevPerDay), e, FCosI);
    FMeanMotion = recovered.MeanMotion;
    const double a = recovered.SemiMajorAxis;
    const double n = FMeanMotion;

    const double beta2 = 1.0 - e * e; // β0²
    const double beta = std::sqrt(beta2);
    const double p = a * beta2; // semi-latus rectum
    const double perigeeRadius = a * (1.0 - e);
    if (p <= 0 || perigeeRadius <= 0)
        throw OrbitError(QStringLiteral("%1: the elements describe no orbit").arg(name));
    const double perigeeKm = (perigeeRadius - 1.0) * EarthRadiusKm;

    FCon41 = 3.0 * cosI2 - 1.0;
    FX1mth2 = 1.0 - cosI2;
    FX7thm1 = 7.0 * cosI2 - 1.0;

    // The atmosphere's density parameter s, lowered for perigees below 156 km.
    double sKm = S0Km;
    // The pieces meet without a jump: 156 km gives 78 and 98 km gives 20. A perigee of 130 km
    // gives s = 52 km, and one of 90 km stays at 20.
    if (perigeeKm < 156.0)
        sKm = perigeeKm < 98.0 ? 20.0 : perigeeKm - S0Km;
    const double qms4 = std::pow((Q0Km - sKm) / EarthRadiusKm, 4.0); // (q0 - s)^4
    const double s = sKm / EarthRadiusKm + 1.0;

    // Tested on the recovered motion, as in PeriodMinutes, so both agree on which side of the
    // limit a set falls. Exactly 225 minutes counts as deep space.
    const bool deepSpace = TwoPi / n >= DeepSpacePeriodMinutes;
    // Deep-space orbits keep to the first-order drag terms, whatever their perigee.
    FSimpleDrag = deepSpace || perigeeRadius < 220.0 / EarthRadiusKm + 1.0;

    const double xi = 1.0 / (a - s);
    FEta = a * e * xi;
    const double eta2 = FEta * FEta;
    const double eEta = e * FEta;
    const double psi2 = std::fabs(1.0 - eta2);
    const double coef = qms4 * std::pow(xi, 4.0);
    const double coef1 = coef / std::pow(psi2, 3.5);
    const double c2 = coef1 * n *
                      (a * (1.0 + 1.5 * eta2 + eEta * (4.0 + eta2)) +
                       0.375 * J2 * xi / psi2 * FCon41 * (8.0 + 3.0 * eta2 * (8.0 + eta2)));
    // Drag enters through B*. FC4 and FC5 are stored without it and Propagate multiplies it in;
    // with B* at 0 the drag terms there all vanish and the axis stays constant.
    FC1 = FBStar * c2;
    double c3 = 0;
    // The term divides by e, so nearly circular orbits leave it at 0. The test before FMCof uses
    // the same limit for the same reason.
    if (e > 1.0e-4)
        c3 = -2.0 * coef * xi * J3OverJ2 * n * FSinI / e;
    FC4 = 2.0 * n * coef1 * a * beta2 *
          (FEta * (2.0 + 0.5 * eta2) + e * (0.5 + 2.0 * eta2) -
           J2 * xi / (a * psi2) *
               (-3.0 * FCon41 * (1.0 - 2.0 * eEta + eta2 * (1.5 - 0.5 * eEta)) +
                0.75 * FX1mth2 * (2.0 * eta2 - eEta * (1.0 + eta2)) * std::cos(2.0 * FArgPerigee)));
    FC5 = 2.0 * coef1 * a * beta2 * (1.0 + 2.75 * (eta2 + eEta) + eEta * eta2);

    // Secular rates of the mean anomaly, perigee and node from J2 and J4.
    const double cosI4 = cosI2 * cosI2;
    const double pinv2 = 1.0 / (p * p);
    // temp1 carries the first-order J2 effect, temp2 the J2² effect and temp3 the J4 effect, each
    // already multiplied by n so that the rates are in radians per minute.
    const double temp1 = 1.5 * J2 * pinv2 * n;
    const double temp2 = 0.5 * temp1 * J2 * pinv2;
    const double temp3 = -0.46875 * J4 * pinv2 * pinv2 * n;
    // The rate contains n itself, so Propagate adds FMdot * t alone to the mean anomaly.
    FMdot = n + 0.5 * temp1 * beta * FCon41 +
            0.0625 * temp2 * beta * (13.0 - 78.0 * cosI2 + 137.0 * cosI4);
    // The leading term vanishes at cosI² = 1/5, an inclination of about 63.4 degrees, where the
    // perigee nearly stands still.
    FArgPerigeeDot = -0.5 * temp1 * (1.0 - 5.0 * cosI2) +
                     0.0625 * temp2 * (7.0 - 114.0 * cosI2 + 395.0 * cosI4) +
                     temp3 * (3.0 - 36.0 * cosI2 + 49.0 * cosI4);
    // The minus sign makes the node drift westward for prograde orbits and eastward for retrograde
    // ones.
    const double nodeDot1 = -temp1 * FCosI;
    FNodeDot =
        nodeDot1 + (0.5 * temp2 * (4.0 - 19.0 * cosI2) + 2.0 * temp3 * (3.0 - 7.0 * cosI2)) * FCosI;
    FNodeCof = 3.5 * beta2 * nodeDot1 * FC1;
    FT2Cof = 1.5 * FC1;

    FOmegaCof = FBStar * c3 * std::cos(FArgPerigee);
    if (e > 1.0e-4)
        FMCof = -TwoThirds * coef * FBStar / eEta;
    // Values at the epoch, subtracted in Propagate so that the periodic drag terms are exactly 0
    // at t = 0.
    FDelM0 = std::pow(1.0 + FEta * std::cos(FMeanAnomaly), 3.0);
    FSinM0 = std::sin(FMeanAnomaly);

    // Long-period terms from J3; (1 + cos i) vanishes for a retrograde equatorial orbit.
    const double onePlusCosI = std::fabs(FCosI + 1.0) > 1.5e-12 ? 1.0 + FCosI : 1.5e-12;
    FXlCof = -0.25 * J3OverJ2 * FSinI * (3.0 + 5.0 * FCosI) / onePlusCosI;
    FAyCof = -0.5 * J3OverJ2 * FSinI;

    if (deepSpace) {
        // Has to follow the secular rates above, which are handed over here. Elements is filled by
        // position, in the same order as the MeanElements in Propagate: eccentricity, inclination,
        // node, perigee, mean anomaly, mean motion.
        DeepSpaceEpoch epoch;
        epoch.DaysSince1950 = JulianDateOf1950Epoch(FEpochUnix);
        epoch.Elements = {e, FInclination, FNode, FArgPerigee, FMeanAnomaly, FMeanMotion};
        epoch.MeanAnomalyDot = FMdot;
        epoch.ArgPerigeeDot = FArgPerigeeDot;
        epoch.NodeDot = FNodeDot;
        FDeepSpace.emplace(epoch);
    }

    // Each coefficient builds on the ones before it, so the order matters. With simple drag they
    // stay 0 and Propagate skips the block that reads them.
    if (!FSimpleDrag) {
        const double c1sq = FC1 * FC1;
        FD2 = 4.0 * a * xi * c1sq;
        const double temp = FD2 * xi * FC1 / 3.0;
        FD3 = (17.0 * a + s) * temp;
        FD4 = 0.5 * temp * a * xi * (221.0 * a + 31.0 * s) * FC1;
        FT3Cof = FD2 + 2.0 * c1sq;
        FT4Cof = 0.25 * (3.0 * FD3 + FC1 * (12.0 * FD2 + 10.0 * c1sq));
        FT5Cof = 0.2 * (3.0 * FD4 + 12.0 * FC1 * FD3 + 6.0 * FD2 * FD2 +
                        15.0 * c1sq * (2.0 * FD2 + c1sq));
    }

    // Elements the model cannot carry even to their own epoch describe no orbit it can follow.
    try {
        // Must stay last, since it reads the fields set above. The state is dropped; only a throw
        // matters, and it is thrown again with the satellite's name, which Propagate does not
        // know.
        Propagate(0.0);
    } catch (const OrbitError& e) {
        throw OrbitError(QStringLiteral("%1: %2").arg(name, e.Message()));
    }
}

// Works in stages that feed one another: secular drift and drag, the Moon's and Sun's effects for
// deep space, long-period terms, Kepler's equation, short-period terms, and finally the vectors.
TemeState Sgp4::Propagate(double t) const {
    // Secular gravity and drag.
    const double mDf = FMeanAnomaly + FMdot * t;
    const double argPerigeeDf = FArgPerigee + FArgPerigeeDot * t;
    const double nodeDf = FNode + FNodeDot * t;
    double argPerigee = argPerigeeDf;
    double m = mDf;
    const double t2 = t * t;
    double node = nodeDf + FNodeCof * t2;
    // tempA scales the axis by its square, tempE is taken from the eccentricity and tempL moves
    // the satellite along its orbit. With FC1 * t = 0.01, tempA is 0.99 and the axis shrinks to
    // 0.9801 of its size.
    double tempA = 1.0 - FC1 * t;
    double tempE = FBStar * FC4 * t;
    double tempL = FT2Cof * t2;
    if (!FSimpleDrag) {
        const double deltaOmega = FOmegaCof * t;
        const double deltaM = FMCof * (std::pow(1.0 + FEta * std::cos(mDf), 3.0) - FDelM0);
        m = mDf + deltaOmega + deltaM;
        // What is added to the mean anomaly is taken from the perigee, so their sum, the place
        // along the orbit, is unchanged.
        argPerigee = argPerigeeDf - deltaOmega - deltaM;
        const double t3 = t2 * t;
        const double t4 = t3 * t;
        tempA = tempA - FD2 * t2 - FD3 * t3 - FD4 * t4;
        tempE = tempE + FBStar * FC5 * (std::sin(m) - FSinM0);
        tempL = tempL + FT3Cof * t3 + t4 * (FT4Cof + t * FT5Cof);
    }
    MeanElements mean{FEccentricity, FInclination, node, argPerigee, m, FMeanMotion};
    if (FDeepSpace)
        FDeepSpace->ApplySecular(t, mean);
    // ApplySecular may have changed the mean motion, so it is tested after that call and before
    // the fractional powers, which need a positive value.
    if (mean.MeanMotion <= 0)
        throw OrbitError(QStringLiteral("the mean motion is not positive %1 min after the epoch")
                             .arg(t, 0, 'f', 1));
    const double a = std::pow(Ke / mean.MeanMotion, TwoThirds) * tempA * tempA;
    // The motion is derived again from the shrunken axis: a lower orbit runs faster. The
    // short-period velocity terms below use this n.
    const double n = Ke / std::pow(a, 1.5);
    double e = mean.Eccentricity - tempE;
    if (e >= 1.0 || e < -0.001)
        throw OrbitError(QStringLiteral("the eccentricity left its range %1 min after the "
                                        "epoch: the satellite has decayed")
                             .arg(t, 0, 'f', 1));
    // A slightly negative value is tolerated as a nearly circular orbit: -0.0005 becomes 0.000001,
    // while -0.002 has already thrown.
    if (e < 1.0e-6)
        e = 1.0e-6;
    m = mean.MeanAnomaly + FMeanMotion * tempL;
    double meanLongitude = m + mean.ArgPerigee + mean.Node;
    node = std::fmod(mean.Node, TwoPi);
    argPerigee = std::fmod(mean.ArgPerigee, TwoPi);
    meanLongitude = std::fmod(meanLongitude, TwoPi);
    // The mean anomaly is taken back from the wrapped longitude, so the three angles still add up
    // to it. fmod keeps the sign, so angles may be negative.
    m = std::fmod(meanLongitude - argPerigee - node, TwoPi);

    // Lunar-solar periodics, which also move the inclination; a negative one turns the orbit's
    // node half a turn.
    double inclination = mean.Inclination;
    double xlCof = FXlCof, ayCof = FAyCof;
    double con41 = FCon41, x1mth2 = FX1mth2, x7thm1 = FX7thm1;
    if (FDeepSpace) {
        // A separate copy carrying the drag-reduced e and n. The mean motion is not read back
        // afterwards.
        MeanElements periodic{e, inclination, node, argPerigee, m, n};
        FDeepSpace->ApplyPeriodics(t, periodic);
        e = periodic.Eccentricity;
        inclination = periodic.Inclination;
        node = periodic.Node;
        argPerigee = periodic.ArgPerigee;
        m = periodic.MeanAnomaly;
        if (inclination < 0) {
            // An inclination of -0.01 becomes 0.01. The node gains π and the perigee loses π, so
            // the sum of the angles stays the same.
            inclination = -inclination;
            node += M_PI;
            argPerigee -= M_PI;
        }
        if (e < 0 || e > 1)
            throw OrbitError(QStringLiteral("the eccentricity left its range %1 min after the "
                                            "epoch under the Moon's and the Sun's pull")
                                 .arg(t, 0, 'f', 1));
    }
    const double sinI = FDeepSpace ? std::sin(inclination) : FSinI;
    const double cosI = FDeepSpace ? std::cos(inclination) : FCosI;
    if (FDeepSpace) {
        // The periodics have moved the inclination, so these repeat the constructor's formulas
        // with the new value. A change to one place must be made in the other.
        ayCof = -0.5 * J3OverJ2 * sinI;
        const double onePlusCosI = std::fabs(cosI + 1.0) > 1.5e-12 ? 1.0 + cosI : 1.5e-12;
        xlCof = -0.25 * J3OverJ2 * sinI * (3.0 + 5.0 * cosI) / onePlusCosI;
        const double cosI2 = cosI * cosI;
        con41 = 3.0 * cosI2 - 1.0;
        x1mth2 = 1.0 - cosI2;
        x7thm1 = 7.0 * cosI2 - 1.0;
    }

    // Long-period periodics.
    const double axN = e * std::cos(argPerigee);
    double temp = 1.0 / (a * (1.0 - e * e));
    const double ayN = e * std::sin(argPerigee) + temp * ayCof;
    const double longitude = m + argPerigee + node + temp * xlCof * axN;

    // Kepler's equation for E + ω, the step held below 0.95 rad so that it converges.
    const double u = std::fmod(longitude - node, TwoPi);
    double eo1 = u;
    double sinEo1 = 0, cosEo1 = 0;
    // The large start value only gets the loop running. A circular orbit finishes in one pass; ten
    // passes are the limit. On convergence the sine and cosine kept belong to an angle within
    // 1e-12 of the final one.
    double step = 9999.9;
    for (int k = 1; std::fabs(step) >= 1.0e-12 && k <= 10; ++k) {
        sinEo1 = std::sin(eo1);
        cosEo1 = std::cos(eo1);
        step = (u - ayN * cosEo1 + axN * sinEo1 - eo1) / (1.0 - cosEo1 * axN - sinEo1 * ayN);
        if (std::fabs(step) >= 0.95)
            step = step > 0 ? 0.95 : -0.95;
        eo1 += step;
    }

    // Short-period preliminaries.
    const double eCosE = axN * cosEo1 + ayN * sinEo1;
    const double eSinE = axN * sinEo1 - ayN * cosEo1;
    const double eL2 = axN * axN + ayN * ayN;
    const double pL = a * (1.0 - eL2);
    // Happens when the long-period terms push the eccentricity above 1. It has to be tested before
    // the square roots of pL and 1 - eL2.
    if (pL < 0)
        throw OrbitError(QStringLiteral("the semi-latus rectum became negative %1 min after the "
                                        "epoch: the satellite has decayed")
                             .arg(t, 0, 'f', 1));
    const double r = a * (1.0 - eCosE);
    const double rDot = std::sqrt(a) * eSinE / r;
    const double rfDot = std::sqrt(pL) / r;
    const double betaL = std::sqrt(1.0 - eL2);
    temp = eSinE / (1.0 + betaL);
    const double sinU = a / r * (sinEo1 - ayN - axN * temp);
    const double cosU = a / r * (cosEo1 - axN + ayN * temp);
    // The angle from the ascending node to the satellite; atan2 keeps the right quadrant.
    double su = std::atan2(sinU, cosU);
    const double sin2u = (cosU + cosU) * sinU;
    const double cos2u = 1.0 - 2.0 * sinU * sinU;
    temp = 1.0 / pL;
    const double temp1 = 0.5 * J2 * temp;
    const double temp2 = temp1 * temp;

    // Short-period periodics.
    const double rk = r * (1.0 - 1.5 * temp2 * betaL * con41) + 0.5 * temp1 * x1mth2 * cos2u;
    su = su - 0.25 * temp2 * x7thm1 * sin2u;
    const double nodeK = node + 1.5 * temp2 * cosI * sin2u;
    const double inclinationK = inclination + 1.5 * temp2 * cosI * sinI * cos2u;
    // Speeds here are in units where a circular orbit of one earth radius has speed 1. Dividing by
    // Ke brings n, in radians per minute, to that unit.
    const double rDotK = rDot - n * temp1 * x1mth2 * sin2u / Ke;
    const double rfDotK = rfDot + n * temp1 * (x1mth2 * cos2u + 1.5 * con41) / Ke;

    // Unit vectors along the radius (U) and across it in the orbit plane (V).
    const double sinSu = std::sin(su), cosSu = std::cos(su);
    const double sinNode = std::sin(nodeK), cosNode = std::cos(nodeK);
    const double sinIk = std::sin(inclinationK), cosIk = std::cos(inclinationK);
    // With su = 0 the satellite is at the ascending node: U is (cosNode, sinNode, 0), and V points
    // along the motion with sin i as its northward part.
    const double mx = -sinNode * cosIk;
    const double my = cosNode * cosIk;
    const double ux = mx * sinSu + cosNode * cosSu;
    const double uy = my * sinSu + sinNode * cosSu;
    const double uz = sinIk * sinSu;
    const double vx = mx * cosSu - cosNode * sinSu;
    const double vy = my * cosSu - sinNode * sinSu;
    const double vz = sinIk * cosSu;

    // Compares with the equatorial radius, taking the Earth as a sphere, and only after the
    // short-period terms have settled the distance.
    if (rk < 1.0)
        throw OrbitError(QStringLiteral("the satellite is below the Earth's surface %1 min after "
                                        "the epoch: it has decayed")
                             .arg(t, 0, 'f', 1));
    TemeState state;
    state.Position[0] = rk * ux * EarthRadiusKm;
    state.Position[1] = rk * uy * EarthRadiusKm;
    state.Position[2] = rk * uz * EarthRadiusKm;
    state.Velocity[0] = (rDotK * ux + rfDotK * vx) * KmPerSecond;
    state.Velocity[1] = (rDotK * uy + rfDotK * vy) * KmPerSecond;
    state.Velocity[2] = (rDotK * uz + rfDotK * vz) * KmPerSecond;
    return state;
}
