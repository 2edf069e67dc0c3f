#pragma once
// The SGP4 orbit model: Hoots and Roehrich, Spacetrack Report #3, with the corrections of
// Vallado, Crawford, Hujsak and Kelso, "Revisiting Spacetrack Report #3" (AIAA 2006-6753).
// Orbits of a period of 225 minutes or more add the deep-space terms (SDP4, DeepSpace.h).
// Positions and velocities come out in the model's own frame, TEME (true equator, mean equinox
// of date), in km and km/s.

#include "DeepSpace.h"
#include "Errors.h"
#include "TwoLineElements.h"

#include <optional>

// Elements the model cannot take, or a propagation that left the model's domain (the
// satellite decayed, the eccentricity ran out of range).
class OrbitError : public Error {
public:
    using Error::Error;
};

struct TemeState {
    double Position[3] = {0, 0, 0}; // km
    double Velocity[3] = {0, 0, 0}; // km/s
};

class Sgp4 {
public:
    // Throws OrbitError for meaningless elements, and for those the model cannot carry even to
    // their own epoch.
    explicit Sgp4(const TwoLineElements& elements);

    // State `minutes` after the elements' epoch (negative: before). Throws OrbitError.
    TemeState Propagate(double minutes) const;

    double EpochUnix() const { return FEpochUnix; }
    // The orbital period from the recovered mean motion.
    double PeriodMinutes() const;

    // Orbits of this period or longer take the deep-space terms.
    static constexpr double DeepSpacePeriodMinutes = 225.0;
    // The period of a set, as the model recovers it (used to tell deep-space sets).
    static double PeriodMinutes(const TwoLineElements& elements);
    bool IsDeepSpace() const { return FDeepSpace.has_value(); }
    // The mean eccentricity and semi-major axis at the epoch: the orbit's shape and size
    // without the periodic terms.
    double Eccentricity() const { return FEccentricity; }
    double SemiMajorAxisKm() const;

private:
    double FEpochUnix = 0;
    // Mean elements at epoch (radians, earth radii, radians per minute).
    double FInclination = 0, FNode = 0, FEccentricity = 0, FArgPerigee = 0, FMeanAnomaly = 0;
    double FMeanMotion = 0; // recovered mean motion
    double FBStar = 0;
    // Secular rates and drag coefficients fixed at initialisation.
    bool FSimpleDrag = false; // perigee below 220 km: the higher-order drag terms are left out
    double FCosI = 0, FSinI = 0;
    double FEta = 0, FC1 = 0, FC4 = 0, FC5 = 0;
    double FD2 = 0, FD3 = 0, FD4 = 0;
    double FT2Cof = 0, FT3Cof = 0, FT4Cof = 0, FT5Cof = 0;
    double FMdot = 0, FArgPerigeeDot = 0, FNodeDot = 0, FNodeCof = 0;
    double FOmegaCof = 0, FMCof = 0, FDelM0 = 0, FSinM0 = 0;
    double FXlCof = 0, FAyCof = 0;
    double FCon41 = 0, FX1mth2 = 0, FX7thm1 = 0;
    std::optional<DeepSpace> FDeepSpace;
};
