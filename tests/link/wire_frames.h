#pragma once
// Record frames for the tests of the settings codecs.
#include <cstdint>
#include <initializer_list>
#include <numeric>
#include <string>

namespace lumivox::testing {

// The payload of a record frame: the numbers, then their sum.
inline std::string withSum(std::initializer_list<int64_t> numbers)
{
    std::string out;
    for (int64_t n : numbers)
        out += std::to_string(n) + ",";
    return out + std::to_string(std::accumulate(numbers.begin(), numbers.end(), int64_t(0))) + ",";
}

}  // namespace lumivox::testing
