#pragma once
// The hazards' rules count in the same units as the doll's (see MigrationCoefficients):
// speeds in a unit four times finer than metres per second, forces in the matching
// unit. Lengths (zones, strokes, radii) are authored in metres.

#include "gameplay/physics/migration_coefficients.h"

namespace HazardUnits {

/// A torque of the rules' unit (rule force x rule length) in newton-metres.
constexpr float ToNewtonMetres(float ruleTorque) {
    return ruleTorque / (MigrationCoefficients::SPEED * MigrationCoefficients::SPEED);
}

}  // namespace HazardUnits
