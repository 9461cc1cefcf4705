/*
 * Checks the geometry and list helpers of Utils, which need no fixture because the tests share no
 * state. Most inputs sit in tables whose row name is traced, so a failure tells which case broke.
 * Where exact coordinates would be awkward, as for circle points, the tests check properties such
 * as radius, plane and spacing instead. Degenerate input gets special attention: zero vectors,
 * point segments, NaN and infinite values.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "src/core/Utils.h"

using engine::Vec2;
using engine::Vec3;
using Zandor::Utils;

namespace {

TEST(UtilsGeometryTest, IsIntersect2D) {
    struct Case {
        const char* name;
        Vec2 p1, q1, p2, q2;
        bool expected;
    };
    // Touching counts as intersecting. On collinear rows orientation alone cannot decide, so the
    // extents must be compared: (0,0)-(1,1) and (2,2)-(3,3) share a line but not a point. In the
    // row that would cross if extended, the lines y = x and x + y = 3 meet at (1.5, 1.5), beyond
    // the ends of both segments.
    const Case cases[] = {
        {"crossing", {0, 0}, {2, 2}, {0, 2}, {2, 0}, true},
        {"touching at end points", {0, 0}, {1, 1}, {1, 1}, {2, 0}, true},
        {"end point on the other's inside", {0, 0}, {2, 0}, {1, 0}, {1, 5}, true},
        {"parallel apart", {0, 0}, {2, 0}, {0, 1}, {2, 1}, false},
        {"collinear apart", {0, 0}, {1, 0}, {2, 0}, {3, 0}, false},
        {"collinear apart, diagonal", {0, 0}, {1, 1}, {2, 2}, {3, 3}, false},
        {"collinear overlapping", {0, 0}, {2, 0}, {1, 0}, {3, 0}, true},
        {"collinear touching end to end", {0, 0}, {1, 0}, {1, 0}, {2, 0}, true},
        {"collinear, one inside the other", {0, 0}, {4, 0}, {1, 0}, {2, 0}, true},
        {"apart, not parallel", {0, 0}, {1, 0}, {2, 1}, {3, 5}, false},
        {"would cross if extended", {0, 0}, {1, 1}, {3, 0}, {2, 1}, false},
        {"point segment on the other", {0, 0}, {2, 2}, {1, 1}, {1, 1}, true},
        {"point segment off the other", {0, 0}, {2, 2}, {1, 0}, {1, 0}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Utils::IsIntersect2D(c.p1, c.q1, c.p2, c.q2), c.expected);
        EXPECT_EQ(Utils::IsIntersect2D(c.p2, c.q2, c.p1, c.q1), c.expected);  // symmetric
        // z plays no part.
        EXPECT_EQ(Utils::IsIntersect2D(Vec3(c.p1, 5), Vec3(c.q1, -1), Vec3(c.p2, 0), Vec3(c.q2, 9)),
                  c.expected);
    }
}

TEST(UtilsGeometryTest, ClampAngle) {
    // The result range is 0 inclusive to 360 exclusive, so 360 becomes 0 and -370 becomes -370 +
    // 720 = 350.
    const std::pair<float, float> cases[] = {
        {370, 10}, {-10, 350},       {360, 0},    {0, 0},   {720.5f, 0.5f},
        {-720, 0}, {359.5f, 359.5f}, {-370, 350}, {90, 90},
    };
    for (const auto& [in, out] : cases)
        EXPECT_NEAR(Utils::ClampAngle(in), out, 1e-3f) << in;
    // A tiny negative angle must not come back as 360.
    for (float tiny : {-1e-6f, -1e-30f, -std::numeric_limits<float>::denorm_min()}) {
        // Floats just below 360 are about 3e-5 apart, so simply adding 360 to -1e-6 rounds to
        // exactly 360 and leaves the range.
        const float a = Utils::ClampAngle(tiny);
        EXPECT_GE(a, 0.f) << tiny;
        EXPECT_LT(a, 360.f) << tiny;
    }
}

TEST(UtilsGeometryTest, GetCirclePoints) {
    struct Case {
        const char* name;
        Vec3 center, up;
        float radius;
    };
    const Case cases[] = {
        {"default up", {1, 2, 3}, {0, 1, 0}, 2},
        {"zero up means y", {1, 2, 3}, {0, 0, 0}, 2},
        {"up along z", {0, 0, 0}, {0, 0, 5}, 1},
        {"tilted up", {-1, 0, 2}, {1, 1, 1}, 0.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto points = Utils::GetCirclePoints(c.center, c.up, c.radius);
        // Ninety steps of 4 degrees make 91 points, the last repeating the first so that the loop
        // closes.
        ASSERT_EQ(points.size(), 91u);
        // Repeats the rule that a zero up means y, since normalizing a zero vector would give NaN.
        // The length of up must not matter: {0, 0, 5} acts as the unit z axis.
        const Vec3 axis = c.up == Vec3(0) ? Vec3(0, 1, 0) : glm::normalize(c.up);
        // A chord is 2r sin(half the angle); for radius 2 this is 4 * sin(2 degrees), about 0.14.
        const float step = 2 * c.radius * std::sin(glm::radians(2.f));  // chord of 4 degrees
        for (std::size_t k = 0; k < points.size(); ++k) {
            EXPECT_NEAR(glm::distance(points[k], c.center), c.radius, 1e-4f) << k;
            // The offset from the centre has no part along the axis, so the point lies in the
            // circle's plane.
            EXPECT_NEAR(glm::dot(points[k] - c.center, axis), 0.f, 1e-4f) << k;
            if (k > 0) {
                EXPECT_NEAR(glm::distance(points[k], points[k - 1]), step, 1e-4f) << k;
            }
        }
        EXPECT_NEAR(glm::distance(points[90], points[0]), 0.f, 1e-4f);
    }
    EXPECT_EQ(Utils::GetCirclePoints({0, 0, 0}, {}, 2), Utils::GetCirclePoints({0, 0, 0}, {0, 1, 0}, 2));
    // A zero radius gives the centre, not NaNs.
    for (const Vec3& p : Utils::GetCirclePoints({4, 5, 6}, {0, 1, 0}, 0))
        EXPECT_EQ(p, Vec3(4, 5, 6));
}

TEST(UtilsGeometryTest, MiddlePointWithLengthAlwaysEnds) {
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* name;
        Vec3 v1, v2;
        float length;
        Vec3 expected;
    };
    // The midpoint moves towards v1 until its distance from v1 is at most length. From 0 to 8 with
    // length 1 it goes 4, 2, 1 and stops, so the limit is inclusive. No distance can satisfy a
    // negative or NaN length, and those rows expect v1 itself.
    const Case cases[] = {
        {"halves until within length", {0, 0, 0}, {8, 0, 0}, 1, {1, 0, 0}},
        {"first midpoint already close", {0, 0, 0}, {1, 0, 0}, 1, {0.5f, 0, 0}},
        {"length zero", {1, 1, 1}, {3, 5, 7}, 0, {1, 1, 1}},
        {"equal points, length zero", {2, 3, 4}, {2, 3, 4}, 0, {2, 3, 4}},
        {"negative length", {0, 0, 0}, {8, 0, 0}, -1, {0, 0, 0}},
        {"NaN length", {0, 0, 0}, {8, 0, 0}, std::nanf(""), {0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Vec3 mid = Utils::getMiddlePointWithLengh(c.v1, c.v2, c.length);
        // Also fails if mid holds a NaN, because a comparison with NaN is false.
        EXPECT_NEAR(glm::distance(mid, c.expected), 0.f, 1e-5f);
    }
    // Infinite input: still ends (whatever the answer).
    (void)Utils::getMiddlePointWithLengh({0, 0, 0}, {inf, 0, 0}, 0);
    EXPECT_EQ(Utils::getMiddlePoint({0, 0, 0}, {2, 4, 6}), Vec3(1, 2, 3));
}

TEST(UtilsGeometryTest, ConvertToVector2ArrayDropsZ) {
    // The outer parentheses keep the macro from splitting its argument at the commas inside the
    // braces.
    EXPECT_EQ(Utils::ConvertToVector2Array({{1, 2, 3}, {4, 5, 6}}), (std::vector<Vec2>{{1, 2}, {4, 5}}));
    EXPECT_TRUE(Utils::ConvertToVector2Array({}).empty());
}

TEST(UtilsListTest, SwapExchangesEntriesAndRejectsBadIndices) {
    std::vector<int> list{1, 2, 3};
    EXPECT_EQ(Utils::SwapIList(list, 0, 2), (std::vector<int>{3, 2, 1}));
    Utils::Swap(list, 1, 1);
    // Swapping an index with itself changes nothing, so this also proves that SwapIList altered
    // the list in place and did not just return a changed copy.
    EXPECT_EQ(list, (std::vector<int>{3, 2, 1}));
    // Index 3 is one past the last entry of a three-entry list.
    EXPECT_THROW(Utils::Swap(list, 0, 3), std::out_of_range);
}

}  // namespace
