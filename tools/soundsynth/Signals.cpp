// The airport siren, the lightning arc and the menu click.

#include "Recipes.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace soundsynth {

// Two-tone mechanical siren a minor third apart, winding 180-560 Hz up and back once a loop, echoed.
Buffer sirenaAirport() {
    const LoopRender loop(4.0, 1.0);
    const double low = 180.0, high = 560.0; // Hz
    auto speed = [](double u) { return std::pow(std::sin(pi * u), 2.0); };
    auto pitch = [&](double u) { return low * std::pow(high / low, speed(u)); };
    double cycles = 0.0;
    for (int j = 0; j < loop.length(); ++j) {
        cycles += pitch(double(j) / loop.length()) / sampleRate;
    }
    // Nudge the pitch so both tones finish whole cycles at the loop point (the upper runs 6/5 as fast).
    const double scale = std::round(cycles / 5.0) * 5.0 / cycles;
    const LoopNoise noise(loop.length(), 4001);
    const std::vector<double> ports = {1.0, 0.5, 0.33, 0.22, 0.15, 0.1, 0.07, 0.05};
    Buffer dry(static_cast<std::size_t>(loop.total()));
    Svf toneFilter, airFilter;
    Phase lower, upper;
    for (int i = 0; i < loop.total(); ++i) {
        const double u = loop.position(i);
        const double s = speed(u);
        const double hz = pitch(u) * scale;
        const double tones = harmonics(lower.advance(hz), hz, ports) +
                             0.7 * harmonics(upper.advance(1.2 * hz), 1.2 * hz, ports);
        const double air = airFilter.band(noise.at(loop.loopSample(i)), 2.0 * hz, 3.0);
        dry[static_cast<std::size_t>(i)] =
            (0.35 + 0.65 * s) * (toneFilter.low(tones, 2500.0 + 2500.0 * s) + 0.3 * air);
    }
    Buffer out = dry;
    Svf echoFilter;
    const int delay = samplesFor(0.23);
    for (int i = delay; i < loop.total(); ++i) {
        out[static_cast<std::size_t>(i)] +=
            0.3 * echoFilter.low(dry[static_cast<std::size_t>(i - delay)], 1800.0);
    }
    return loop.close(out);
}

// Lightning: crack and thump, two re-strikes, flickering rough 100 Hz buzz, sizzle, thinning sparks.
Buffer electro1() {
    Rng rng(4101);
    const double length = 1.0;
    const int count = samplesFor(length);
    Buffer out(static_cast<std::size_t>(count));
    for (const auto& [at, level] :
         std::vector<std::pair<double, double>>{{0.004, 1.0}, {0.33, 0.6}, {0.61, 0.45}}) {
        const int start = samplesFor(at);
        addGrain(out, start, 0.006, 3000.0, 0.4, 1.5 * level, rng);
        addGrain(out, start, 0.002, 7000.0, 0.7, 1.0 * level, rng);
        addModes(out, start, {{90.0, 0.05, 1.0}, {210.0, 0.02, 0.5}}, 0.6 * level, 0.3);
    }
    for (int k = 0; k < 260; ++k) {
        const double at = 0.9 * std::pow(rng.uniform(), 1.4);
        addRandomGrain(out, samplesFor(at), 0.00015, 0.0006, 2000.0, 9000.0, 0.8,
                       rng.range(0.2, 1.0) * (1.0 - at), rng);
    }
    std::vector<double> saw(40);
    for (std::size_t k = 0; k < saw.size(); ++k) {
        saw[k] = 1.0 / double(k + 1);
    }
    const Curve arc({{0.0, 0.0},
                     {0.01, 1.0},
                     {0.3, 0.75},
                     {0.33, 1.0},
                     {0.55, 0.6},
                     {0.61, 0.9},
                     {0.85, 0.3},
                     {0.95, 0.0}});
    Svf buzzFilter, sizzleFilter;
    OnePole flicker, drift;
    Phase buzz;
    for (int i = 0; i < count; ++i) {
        const double t = timeOf(i);
        const double white = rng.bipolar();
        const double gate = std::clamp(0.5 + 20.0 * flicker.low(rng.bipolar(), 35.0), 0.0, 1.0);
        const double hz = 100.0 * (1.0 + 0.6 * drift.low(rng.bipolar(), 8.0));
        const double hum = buzzFilter.band(harmonics(buzz.advance(hz), hz, saw), 1800.0, 0.7);
        const double sizzle = sizzleFilter.band(white, 5000.0, 0.9);
        out[static_cast<std::size_t>(i)] += arc.at(t) * gate * (2.0 * hum + 1.2 * sizzle);
    }
    saturate(out, 3.0); // the sparks are spikes; rounded off, the arc itself carries
    return out;
}

// Click: a tick through hard plastic and steel modes, then 20 ms later the louder latch with some body.
Buffer zatvor() {
    Rng rng(4201);
    Buffer out(static_cast<std::size_t>(samplesFor(0.1)));
    const std::vector<Mode> press = {
        {1850.0, 0.006, 1.0}, {3200.0, 0.004, 0.7}, {4700.0, 0.003, 0.5}, {6900.0, 0.002, 0.35}};
    std::vector<Mode> latch = press;
    for (Mode& m : latch) {
        m.hz *= 1.12;
        m.tau *= 1.3;
    }
    addGrain(out, samplesFor(0.002), 0.0004, 5000.0, 0.7, 0.6, rng);
    addModes(out, samplesFor(0.002), press, 0.35, 0.04);
    addGrain(out, samplesFor(0.022), 0.0005, 4500.0, 0.7, 1.0, rng);
    addModes(out, samplesFor(0.022), latch, 0.8, 0.05);
    addModes(out, samplesFor(0.022), {{420.0, 0.008, 1.0}}, 0.3, 0.05);
    return out;
}

} // namespace soundsynth
