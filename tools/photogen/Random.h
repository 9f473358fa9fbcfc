#pragma once

#include <cmath>
#include <cstdint>

// A small generator of our own so the photograph comes out the same with
// every standard library (std:: distributions differ between vendors).
class Random
{
public:
    explicit Random(std::uint64_t seed) : m_state(seed ? seed : 0x9E3779B97F4A7C15ull) {}

    std::uint64_t next()
    {
        // xorshift64*
        m_state ^= m_state >> 12;
        m_state ^= m_state << 25;
        m_state ^= m_state >> 27;
        return m_state * 0x2545F4914F6CDD1Dull;
    }
    // Uniform in [0, 1).
    double uniform() { return double(next() >> 11) * (1.0 / 9007199254740992.0); }
    double uniform(double lo, double hi) { return lo + (hi - lo) * uniform(); }
    int range(int lo, int hiInclusive)
    {
        return lo + int(next() % std::uint64_t(hiInclusive - lo + 1));
    }
    // Approximately normal, mean 0, deviation 1 (sum of uniforms).
    double gauss()
    {
        double s = 0;
        for (int i = 0; i < 6; ++i)
            s += uniform();
        return (s - 3.0) * std::sqrt(2.0);
    }

private:
    std::uint64_t m_state;
};
