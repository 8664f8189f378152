#include "sim/weather.h"

#include <algorithm>
#include <cmath>

namespace virelta_sim {

namespace {

constexpr double kDay = 86400;
constexpr double kPi = 3.14159265358979323846;
constexpr double kSunrise = 6.0 * 3600, kSunset = 21.0 * 3600;
// Showers come in blocks of 45 minutes; the first starts two minutes in, so
// a short demo sees one.
constexpr double kShowerBlock = 2700;

uint64_t mix(uint64_t x)
{
    x += 0x9E3779B97F4A7C15ULL;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
    return x ^ (x >> 31);
}

double unit(uint64_t x)
{
    return static_cast<double>(mix(x) >> 11) * (1.0 / 9007199254740992.0);
}

double smooth(double f)
{
    return f * f * (3 - 2 * f);
}

}  // namespace

WeatherModel::WeatherModel(unsigned seed, double clockAtStart, double daySeconds)
    : seed_(mix(seed)), clockAtStart_(clockAtStart), daySeconds_(daySeconds > 0 ? daySeconds : kDay)
{
}

double WeatherModel::noise(double x, uint64_t salt) const
{
    const double cell = std::floor(x);
    const auto i = static_cast<int64_t>(cell);
    const uint64_t base = seed_ ^ (salt * 0xD1B54A32D192ED03ULL);
    const double a = unit(base ^ static_cast<uint64_t>(i));
    const double b = unit(base ^ static_cast<uint64_t>(i + 1));
    return a + (b - a) * smooth(x - cell);
}

double WeatherModel::timeOfDay(double t) const
{
    const double clock = clockAtStart_ + t * kDay / daySeconds_;
    return std::fmod(std::fmod(clock, kDay) + kDay, kDay);
}

double WeatherModel::clearSky(double t) const
{
    const double tod = timeOfDay(t);
    if (tod <= kSunrise || tod >= kSunset)
        return 0;
    const double elevation = std::sin(kPi * (tod - kSunrise) / (kSunset - kSunrise));
    return 245 * std::pow(elevation, 0.6);
}

double WeatherModel::cloudShade(double t) const
{
    // Clouds pass in minutes, on a cover that changes over half an hour.
    const double passing = noise(t / 150, 1);
    const double cover = noise(t / 1800, 2);
    const double c = std::clamp(1.8 * (0.55 * passing + 0.45 * cover) - 0.6, 0.0, 1.0);
    return 1 - 0.7 * c;
}

double WeatherModel::rainAmount(double t) const
{
    if (t < 0)
        return 0;
    const auto block = static_cast<int64_t>(t / kShowerBlock);
    const double into = t - block * kShowerBlock;
    double start = 120, length = 300;
    if (block > 0) {
        if (unit(seed_ ^ (0x5A17 + static_cast<uint64_t>(block))) > 0.45)
            return 0;
        start = 60 + 1500 * unit(seed_ ^ (0x7A11 + static_cast<uint64_t>(block)));
        length = 240 + 600 * unit(seed_ ^ (0x9B0D + static_cast<uint64_t>(block)));
    }
    if (into < start || into > start + length)
        return 0;
    return std::sin(kPi * (into - start) / length);
}

double WeatherModel::sunAt(double t) const
{
    const double rainShade = 1 - 0.6 * rainAmount(t);
    return clearSky(t) * cloudShade(t) * rainShade;
}

Weather WeatherModel::at(double t) const
{
    Weather w;
    w.sun = sunAt(t);
    double sum = 0;
    for (int k = 0; k < 10; ++k)
        sum += sunAt(t - 60.0 * k);
    w.meanSun = sum / 10;

    const double rain = rainAmount(t);
    w.rain = rain > 0.05;
    // A steady wind that changes over a quarter of an hour, gusts of a few
    // seconds on top, more of both under a shower.
    const double base = 2 + 12 * noise(t / 900, 3);
    const double gust = std::max(0.0, noise(t / 6, 4) - 0.6) * 2.5 * (6 + 24 * noise(t / 400, 5));
    w.wind = std::clamp(base + gust + 10 * rain, 0.0, 99.0);

    // Coolest before sunrise, warmest in the afternoon; a slow drift and
    // the shower's cooling on top.
    const double tod = timeOfDay(t);
    const double daily = std::sin(2 * kPi * (tod - 9.0 * 3600) / kDay);
    w.outdoor = 15 + 7 * daily + 3 * (noise(t / 5400, 6) - 0.5) - 2.5 * rain;
    // The conservatory warms in the sun and follows the outside slowly.
    w.indoor = 20.5 + 0.3 * (w.outdoor - 15) + 5 * w.meanSun / 255;
    w.humidity = std::clamp(62 - 1.8 * (w.outdoor - 15) + 25 * rain + 6 * (noise(t / 1200, 7) - 0.5), 15.0, 99.0);
    return w;
}

}  // namespace virelta_sim
