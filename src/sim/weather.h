#pragma once
// The simulated sensors' weather: a day's sun curve with passing clouds,
// wind with gusts, temperatures that follow the day slowly, and a rain
// shower now and then. A pure function of the time and the seed, so a test
// or a demo sees the same weather for the same seed. Standard library only.

#include <cstdint>

namespace virelta_sim {

struct Weather {
    double sun = 0;        // brightness sensor 0 ... 255
    double meanSun = 0;    // its mean over the last ten minutes
    double wind = 0;       // km/h
    double outdoor = 0;    // °C
    double indoor = 0;     // °C
    double humidity = 0;   // %
    bool rain = false;
};

class WeatherModel {
public:
    // clockAtStart: seconds after local midnight at time 0; daySeconds: how
    // long a simulated day lasts (86400 follows the clock, less runs fast).
    WeatherModel(unsigned seed, double clockAtStart, double daySeconds);

    // t: seconds since the start.
    Weather at(double t) const;

    // Seconds after midnight of the simulated day at t.
    double timeOfDay(double t) const;

private:
    double clearSky(double t) const;
    double cloudShade(double t) const;
    double sunAt(double t) const;
    double rainAmount(double t) const;   // 0 dry ... 1 a shower at its height
    // Smooth noise in [0, 1) with lattice points every 1.0 of x.
    double noise(double x, uint64_t salt) const;

    uint64_t seed_;
    double clockAtStart_;
    double daySeconds_;
};

}  // namespace virelta_sim
