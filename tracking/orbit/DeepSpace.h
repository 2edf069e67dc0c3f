#pragma once
// The deep-space part of the SGP4 model (SDP4), for orbits of 225 minutes or more: the Moon's
// and the Sun's pull (secular rates and long-period periodics) and the resonances of the Earth's
// tesseral harmonics with orbits whose period is near one sidereal day (geostationary) or half a
// day (Molniya), after Hujsak (Spacetrack Report #3) with the corrections of Vallado, Crawford,
// Hujsak and Kelso, "Revisiting Spacetrack Report #3" (AIAA 2006-6753). Angles in radians, time
// in minutes from the elements' epoch, mean motion in radians per minute.

#include <vector>

// The mean elements the deep-space terms adjust.
struct MeanElements {
    double Eccentricity = 0;
    double Inclination = 0;
    double Node = 0;
    double ArgPerigee = 0;
    double MeanAnomaly = 0;
    double MeanMotion = 0;
};

// What the deep-space terms need of the near-Earth initialisation.
struct DeepSpaceEpoch {
    double DaysSince1950 = 0; // the epoch, days from 1949 December 31 0h UT
    MeanElements Elements;    // at epoch, with the recovered (Brouwer) mean motion
    // Secular rates from the Earth's oblateness, radians per minute.
    double MeanAnomalyDot = 0, ArgPerigeeDot = 0, NodeDot = 0;
};

class DeepSpace {
public:
    explicit DeepSpace(const DeepSpaceEpoch& epoch);

    // Secular lunar-solar rates and, for resonant orbits, the integrated mean motion and mean
    // longitude: `elements` holds the secular near-Earth values at `minutes` on entry.
    void ApplySecular(double minutes, MeanElements& elements) const;

    // Long-period lunar-solar periodics, added to the elements (mean motion untouched).
    void ApplyPeriodics(double minutes, MeanElements& elements) const;

private:
    enum class Resonance { None, OneDay, HalfDay };

    struct PeriodicCoefficients {
        double E2, E3, I2, I3, L2, L3, L4, Gh2, Gh3, Gh4, H2, H3;
    };
    struct PeriodicTerms {
        double E, I, L, Gh, H;
    };
    static PeriodicTerms Periodic(const PeriodicCoefficients& c, double meanAnomaly,
                                  double eccentricity);
    // The resonance integrator's state: the resonant mean longitude and the mean motion.
    struct Resonant {
        double Lambda, Motion;
    };
    struct Rates {
        double LambdaDot, MotionDot, MotionDotDot;
    };
    // The rates at a state `atime` minutes from the epoch.
    Rates ResonanceRates(const Resonant& state, double atime) const;
    // One integrator step of `step` minutes from `atime`.
    Resonant Advance(const Resonant& state, double atime, double step) const;

    double FGreenwichAtEpoch = 0; // sidereal angle at epoch
    double FMeanMotion = 0;       // recovered mean motion at epoch
    double FArgPerigee = 0, FArgPerigeeDot = 0;

    // Lunar-solar secular rates of e, i, M, ω, Ω (per minute).
    double FEDot = 0, FIDot = 0, FMDot = 0, FArgPerigeeLsDot = 0, FNodeLsDot = 0;

    // Periodics: the Sun's and the Moon's coefficients and mean anomalies at epoch.
    PeriodicCoefficients FSun{}, FMoon{};
    double FSunAnomaly = 0, FMoonAnomaly = 0;

    Resonance FResonance = Resonance::None;
    double FLambda0 = 0;   // resonant mean longitude at epoch
    double FLambdaDot = 0; // its rate beside the mean motion ("xfact")
    // One-day resonance amplitudes.
    double FDel1 = 0, FDel2 = 0, FDel3 = 0;
    // Half-day resonance amplitudes, D(l,m,p,q).
    double FD2201 = 0, FD2211 = 0, FD3210 = 0, FD3222 = 0, FD4410 = 0, FD4422 = 0;
    double FD5220 = 0, FD5232 = 0, FD5421 = 0, FD5433 = 0;
    // The integrator's states at every step from the epoch, forward and back, for the weeks
    // that elements are used: a propagation then takes one step at most.
    std::vector<Resonant> FAhead, FBehind;
};
