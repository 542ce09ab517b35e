// Two profiles, or two columns, the same to the last bit: what the tests of
// profiles read, written, edited and opened compare.
#pragma once

#include "atmosphere/model/column.h"
#include "atmosphere/model/profile.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>

inline bool SameColumn(const atmosphere::LayerColumn& a, const atmosphere::LayerColumn& b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Every value of the two profiles, each difference named by `what`, the
// field and the layer.
inline void ExpectSameProfile(const atmosphere::Profile& actual, const atmosphere::Profile& expected,
                              const std::string& what = "profile")
{
    for (const atmosphere::ProfileInput& input : atmosphere::ProfileInputs()) {
        for (int i = 1; i <= atmosphere::kLayers; ++i)
            EXPECT_EQ(std::bit_cast<std::uint64_t>((actual.*input.array)[i]),
                      std::bit_cast<std::uint64_t>((expected.*input.array)[i]))
                << what << ": " << input.name << " of layer " << i;
    }
    EXPECT_EQ(actual.referenceLayer, expected.referenceLayer) << what;
    EXPECT_EQ(std::bit_cast<std::uint64_t>(actual.referencePressure),
              std::bit_cast<std::uint64_t>(expected.referencePressure))
        << what;
}
