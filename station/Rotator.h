#pragma once
// A rotator as the mover drives it: told where to point, asked where it points. A driver
// throws RotatorError when the rotator does not answer; the mover says so and goes on.

#include "RotatorPlan.h"

#include <optional>
#include <stdexcept>

class RotatorError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Rotator {
public:
    virtual ~Rotator() = default;
    virtual void SetPosition(const RotatorPosition& position) = 0;
    // Where the antennas point, or nothing for a rotator that cannot tell.
    virtual std::optional<RotatorPosition> Position() = 0;
    virtual void Stop() = 0;
};
