#pragma once
// Amounts of money are doubles holding whole values. They grow as powers of ten with the floor
// number and prestige multiplies them by four per level, so the top floors come close to the end
// of the double range; a product of reachable terms can leave it. Every cost, gain and store goes
// through Finite so the player never sees "Infinity" and no later sum turns into NaN.

#include <cfloat>
#include <cmath>

class Money {
public:
    static constexpr double MAX = DBL_MAX;

    // Infinite values saturate at the largest finite amount; NaN (0 x inf, inf - inf) is 0.
    static double Finite(double value) {
        if (std::isnan(value))
            return 0.0;
        if (value > MAX)
            return MAX;
        if (value < -MAX)
            return -MAX;
        return value;
    }

    // The nearest whole number, a value exactly halfway going to the even neighbour.
    static double RoundHalfEven(double value) {
        const double down = std::floor(value);
        const double diff = value - down;
        if (diff < 0.5)
            return down;
        if (diff > 0.5)
            return down + 1.0;
        return std::fmod(down, 2.0) == 0.0 ? down : down + 1.0;
    }

    // a + b without leaving the finite range.
    static double Add(double a, double b) { return Finite(a + b); }
};
