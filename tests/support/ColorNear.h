#pragma once

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Math.h"

namespace engine::test {

// Colours equal within `tolerance` per channel (soft edges and rounding move pixels a few steps).
inline ::testing::AssertionResult ColorsNear(const Color& got, const Color& want, float tolerance) {
    const bool ok = std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
                    std::abs(got.b - want.b) <= tolerance;
    if (ok) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << got.r << ", " << got.g << ", " << got.b << ") want ("
                                         << want.r << ", " << want.g << ", " << want.b << ")";
}

}  // namespace engine::test
