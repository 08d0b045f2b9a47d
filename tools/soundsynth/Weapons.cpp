// Guns, the rocket, heat flares and the falling bomb.

#include "Recipes.h"

#include <algorithm>
#include <cmath>

namespace soundsynth {

namespace {

// One gunshot: a bright muzzle crack, a pressure thump gliding down, darkening blast noise and a
// short tail standing in for the open-air echo.
struct Shot {
    double crackTau;           // s, muzzle crack length
    double crackHz;            // crack highpass
    double bodyFrom, bodyTo;   // Hz, thump glide
    double bodyTau;            // s
    double blastTau, blastHz;  // s and Hz, lowpassed blast noise
    double tailTau, tailLevel; // s and relative level
};

void addShot(Buffer& out, int start, const Shot& shot, double level, Rng& rng) {
    Svf crackFilter, blastFilter, tailFilter;
    Phase body;
    const int count = samplesFor(6.0 * std::max({shot.bodyTau, shot.blastTau, shot.tailTau}));
    for (int i = 0; i < count && start + i < static_cast<int>(out.size()); ++i) {
        const double t = timeOf(i);
        const double white = rng.bipolar();
        const double crack = crackFilter.high(white, shot.crackHz) * decay(t, shot.crackTau);
        const double bodyHz = shot.bodyTo + (shot.bodyFrom - shot.bodyTo) * std::exp(-t / shot.bodyTau);
        const double thump = std::sin(twoPi * body.advance(bodyHz)) * attackDecay(t, 0.0006, shot.bodyTau);
        const double darken = 0.25 + 0.75 * std::exp(-t / shot.blastTau);
        const double blast =
            blastFilter.low(white, shot.blastHz * darken) * attackDecay(t, 0.0004, shot.blastTau);
        const double tail = tailFilter.low(white, 900.0) * attackDecay(t - 0.004, 0.012, shot.tailTau);
        out[static_cast<std::size_t>(start + i)] +=
            level * (1.2 * crack + 0.8 * thump + 2.5 * blast + shot.tailLevel * tail);
    }
}

} // namespace

// Four rapid light shots (about 800 rounds a minute), each with a bolt tick a few ms later.
Buffer bulletShoot() {
    Rng rng(1101);
    Buffer out(static_cast<std::size_t>(samplesFor(0.55)));
    const Shot shot{0.0012, 2200.0, 220.0, 95.0, 0.016, 0.011, 3000.0, 0.055, 2.0};
    for (int s = 0; s < 4; ++s) {
        const int start = samplesFor(0.003 + 0.075 * s + rng.range(-0.003, 0.003));
        const double level = rng.range(0.85, 1.0);
        const double pitch = rng.range(0.95, 1.05);
        Shot varied = shot;
        varied.bodyFrom *= pitch;
        varied.bodyTo *= pitch;
        addShot(out, start, varied, level, rng);
        addModes(out, start + samplesFor(0.006), {{3100.0 * pitch, 0.003, 1.0}, {4700.0 * pitch, 0.002, 0.6}},
                 0.12 * level, 0.02);
    }
    return out;
}

// Two slower, heavier shots: lower thump, darker and longer blast, longer tail.
Buffer bulletShoot2() {
    Rng rng(1202);
    Buffer out(static_cast<std::size_t>(samplesFor(0.65)));
    const Shot shot{0.002, 1400.0, 140.0, 48.0, 0.035, 0.028, 1500.0, 0.11, 2.5};
    addShot(out, samplesFor(0.003), shot, 1.0, rng);
    addShot(out, samplesFor(0.138), shot, 0.85, rng);
    return out;
}

// Rocket: ignition thump, then a crackling hissing roar that darkens, drops and fades as it leaves.
Buffer puskRaketi() {
    Rng rng(1303);
    const int count = samplesFor(2.0);
    Buffer crackle(static_cast<std::size_t>(count));
    for (int k = 0; k < 110; ++k) {
        const double at = rng.range(0.04, 1.3);
        addRandomGrain(crackle, samplesFor(at), 0.0003, 0.0012, 1500.0, 6000.0, 1.2, rng.range(0.2, 0.6),
                       rng);
    }
    Buffer out(static_cast<std::size_t>(count));
    Svf hissFilter, roarFilter, ignitionFilter, distanceFilter;
    Phase thump;
    for (int i = 0; i < count; ++i) {
        const double t = timeOf(i);
        const double white = rng.bipolar();
        const double ignition = 0.9 * std::sin(twoPi * thump.advance(45.0 + 70.0 * std::exp(-t / 0.04))) *
                                    attackDecay(t, 0.002, 0.08) +
                                2.0 * ignitionFilter.low(white, 1500.0) * decay(t, 0.035);
        const double burn = smoothStep((t - 0.015) / 0.12) * (t < 0.45 ? 1.0 : std::exp(-(t - 0.45) / 0.5));
        const double away = smoothStep((t - 0.25) / 1.3); // 0 beside us, 1 far away
        const double hiss = hissFilter.band(white, 3800.0 - 1600.0 * away, 0.7);
        const double roar = roarFilter.low(white, 800.0 - 400.0 * away);
        const double motor = burn * (0.8 * hiss + 2.2 * roar + crackle[static_cast<std::size_t>(i)]);
        out[static_cast<std::size_t>(i)] = ignition + distanceFilter.low(motor, 15000.0 - 11500.0 * away);
    }
    return out;
}

// Flares: six ejection pops (thump and snap), each flare fizzing and crackling as the cloud falls away.
Buffer teploZashita() {
    Rng rng(1404);
    const int count = samplesFor(1.5);
    Buffer out(static_cast<std::size_t>(count));
    const double pops[] = {0.01, 0.085, 0.165, 0.27, 0.345, 0.46};
    for (double at : pops) {
        const int start = samplesFor(at);
        const double pitch = rng.range(0.9, 1.1);
        addModes(out, start, {{170.0 * pitch, 0.014, 1.0}, {430.0 * pitch, 0.006, 0.5}}, 0.7, 0.09);
        addGrain(out, start, 0.003, 1800.0 * pitch, 0.9, 1.6, rng);
        addGrain(out, start, 0.0007, 5200.0, 0.8, 1.2, rng);
    }
    Buffer fizz(static_cast<std::size_t>(count));
    for (double at : pops) {
        OnePole flicker;
        for (int i = 0; i < count; ++i) {
            const double t = timeOf(i) - at - 0.01;
            if (t < 0.0) {
                continue;
            }
            const double f = flicker.low(rng.bipolar(), 45.0);
            fizz[static_cast<std::size_t>(i)] += attackDecay(t, 0.03, 0.3) * (0.4 + 6.0 * f * f);
        }
    }
    Buffer sparks(static_cast<std::size_t>(count));
    for (int k = 0; k < 60; ++k) {
        const double at = rng.range(0.03, 1.0);
        const int start = samplesFor(at);
        addRandomGrain(sparks, start, 0.0002, 0.0008, 3000.0, 8000.0, 1.0,
                       0.5 * fizz[static_cast<std::size_t>(start)], rng);
    }
    Svf hissFilter, sizzleFilter, distanceFilter;
    for (int i = 0; i < count; ++i) {
        const double t = timeOf(i);
        const double white = rng.bipolar();
        const double hiss =
            0.5 * hissFilter.high(white, 2500.0) + 0.8 * sizzleFilter.band(white, 6500.0, 1.2);
        const double falling = 15000.0 - 9000.0 * smoothStep(t / 1.3);
        const auto at = static_cast<std::size_t>(i);
        out[at] += distanceFilter.low(0.35 * fizz[at] * hiss + sparks[at], falling);
    }
    return out;
}

// Whistle: sine gliding 1.5 kHz to 520 Hz with fin flutter and breath, swelling with rushing air.
Buffer bombaPadaet() {
    Rng rng(1505);
    const double length = 2.5;
    const int count = samplesFor(length);
    Buffer out(static_cast<std::size_t>(count));
    Svf breathFilter, rushFilter;
    Phase tone, flutter;
    for (int i = 0; i < count; ++i) {
        const double t = timeOf(i);
        const double u = t / length;
        const double hz = 1500.0 * std::pow(520.0 / 1500.0, std::pow(u, 1.25)) *
                          (1.0 + 0.004 * std::sin(twoPi * flutter.advance(7.0)));
        const double p = tone.advance(hz);
        const double white = rng.bipolar();
        const double whistle = std::sin(twoPi * p) + 0.1 * std::sin(2.0 * twoPi * p);
        const double breath = breathFilter.band(white, hz, 10.0);
        const double rush = rushFilter.low(white, 500.0 + 400.0 * u);
        const double closer = (0.25 + 0.75 * std::pow(u, 1.5)) * smoothStep(t / 0.3);
        out[static_cast<std::size_t>(i)] = closer * (whistle + 0.5 * breath + 0.9 * u * rush);
    }
    return out;
}

} // namespace soundsynth
