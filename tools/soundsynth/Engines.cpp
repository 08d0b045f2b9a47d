// Engines and machines: piston engines with propellers, jets, the tank's diesel and its turret.

#include "Recipes.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <utility>
#include <vector>

namespace soundsynth {

namespace {

int wrapIndex(long n, int period) {
    return static_cast<int>(((n % period) + period) % period);
}

// Indices of the events at `hz` a second that can sound within the render, warm-up and overrun too.
std::pair<long, long> eventSpan(const LoopRender& loop, double hz) {
    return {static_cast<long>(std::floor(loop.time(0) * hz)) - 1,
            static_cast<long>(std::ceil(loop.time(loop.total()) * hz)) + 1};
}

// One cylinder firing as heard at the exhaust: a puff of noise and a short ring of the pipe.
void addFiring(Buffer& out, int start, double level, double pipeHz, Rng& rng) {
    const int count = samplesFor(0.014);
    for (int i = 0; i < count; ++i) {
        const double white = rng.bipolar();
        const int at = start + i;
        if (at < 0 || at >= static_cast<int>(out.size())) {
            continue;
        }
        const double t = timeOf(i);
        out[static_cast<std::size_t>(at)] +=
            level * (0.7 * white * decay(t, 0.0012) + std::sin(twoPi * pipeHz * t) * decay(t, 0.0035));
    }
}

// A steady engine: firings at a fixed rate, each cylinder a little louder or softer than the next
// (the lumpy beat of a real engine), slightly early or late. The pattern repeats with the loop.
struct Firings {
    double hz;          // firings per second; a whole number per loop
    int cylinders;      // level pattern length; divides the firings per loop
    double spread;      // how unequal the cylinders are, 0..1
    double jitter;      // s, timing scatter
    double pipeHz;      // exhaust ring
    double knock;       // level of a sharp diesel knock on each firing
    std::uint64_t seed; // levels, scatter and each firing's noise
};

Buffer loopFirings(const LoopRender& loop, const Firings& f) {
    const int perLoop = static_cast<int>(std::lround(f.hz * loop.seconds()));
    assert(perLoop % f.cylinders == 0);
    Rng rng(f.seed);
    std::vector<double> level(static_cast<std::size_t>(f.cylinders));
    for (double& l : level) {
        l = 1.0 - f.spread * rng.uniform();
    }
    std::vector<double> jitter(static_cast<std::size_t>(perLoop));
    for (double& j : jitter) {
        j = f.jitter * rng.bipolar();
    }
    Buffer out(static_cast<std::size_t>(loop.total()));
    const auto [first, last] = eventSpan(loop, f.hz);
    for (long n = first; n <= last; ++n) {
        const int m = wrapIndex(n, perLoop);
        Rng popRng(f.seed * 7919 + std::uint64_t(m));
        const int start = loop.sampleOf(double(n) / f.hz + jitter[static_cast<std::size_t>(m)]);
        const double l = level[static_cast<std::size_t>(m % f.cylinders)];
        addFiring(out, start, l, f.pipeHz, popRng);
        if (f.knock > 0.0) {
            addGrain(out, start, 0.0008, 2800.0, 2.0, f.knock * l, popRng);
        }
    }
    return out;
}

// Calls add(start sample, index within the loop, rng) for events at `perLoop` random but fixed
// times, repeated across the warm-up and the overrun, so the loop closes over them.
template <class Add> void periodicEvents(const LoopRender& loop, int perLoop, std::uint64_t seed, Add add) {
    Rng rng(seed);
    std::vector<double> times(static_cast<std::size_t>(perLoop));
    for (double& t : times) {
        t = rng.range(0.0, loop.seconds());
    }
    for (int copy = -1; copy <= 1; ++copy) {
        for (int k = 0; k < perLoop; ++k) {
            Rng eventRng(seed * 104729 + std::uint64_t(k));
            add(loop.sampleOf(times[static_cast<std::size_t>(k)] + copy * loop.seconds()), k, eventRng);
        }
    }
}

// Raised cosine to a power: one narrow bump per cycle, a blade passing.
double bladePulse(double phase, double sharpness) {
    return std::pow(0.5 + 0.5 * std::cos(twoPi * phase), sharpness);
}

} // namespace

// Radial firing 90/s through exhaust and cowling; a 60.5/s blade tone and chopped air beat against it.
Buffer playerAirplaneForward() {
    const LoopRender loop(2.0);
    const Buffer firings = loopFirings(loop, {90.0, 9, 0.35, 0.00025, 260.0, 0.0, 3101});
    const LoopNoise noise(loop.length(), 3102);
    const Wobble wobble(loop.seconds(), 1, 3, 3103);
    Buffer out(static_cast<std::size_t>(loop.total()));
    Svf exhaust, cowling, swishFilter, windFilter;
    Phase blade;
    for (int i = 0; i < loop.total(); ++i) {
        const double t = loop.time(i);
        const double white = noise.at(loop.loopSample(i));
        const double fire = firings[static_cast<std::size_t>(i)];
        const double engine = exhaust.low(fire, 1800.0) + 0.6 * cowling.band(fire, 420.0, 2.0);
        const double p = blade.advance(60.5);
        const double tone = harmonics(p, 60.5, {1.0, 0.5, 0.3, 0.18, 0.1});
        const double swish = swishFilter.band(white, 900.0, 0.8) * (0.3 + bladePulse(p, 4.0));
        const double wind = windFilter.low(white, 600.0);
        out[static_cast<std::size_t>(i)] =
            (engine + 0.3 * tone + 0.5 * swish + 0.6 * wind) * (1.0 + 0.06 * wobble.at(t));
    }
    return loop.close(out);
}

// Idle propeller: soft engine drone, the blades' low tone and a strong swoosh of air 18 times a second.
Buffer propellerIntroAnim1() {
    const LoopRender loop(2.0);
    const Buffer firings = loopFirings(loop, {45.0, 9, 0.25, 0.0004, 200.0, 0.0, 3201});
    const LoopNoise noise(loop.length(), 3202);
    const Wobble wobble(loop.seconds(), 1, 2, 3203);
    Buffer out(static_cast<std::size_t>(loop.total()));
    Svf exhaust, swishFilter, airFilter;
    Phase blade;
    for (int i = 0; i < loop.total(); ++i) {
        const double t = loop.time(i);
        const double white = noise.at(loop.loopSample(i));
        const double engine = exhaust.low(firings[static_cast<std::size_t>(i)], 900.0);
        const double p = blade.advance(18.0);
        const double tone = harmonics(p, 18.0, {0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.6, 0.5, 0.4, 0.3, 0.2, 0.1});
        const double swish = swishFilter.band(white, 750.0, 0.7) * (0.08 + bladePulse(p, 6.0));
        const double air = airFilter.low(white, 400.0);
        out[static_cast<std::size_t>(i)] =
            (0.8 * engine + 0.3 * tone + 3.0 * swish + 0.4 * air) * (1.0 + 0.05 * wobble.at(t));
    }
    return loop.close(out);
}

// Rising dive whine: octave-spaced engine voices climbing an octave a loop under a fixed loudness bell.
Buffer planePike() {
    const LoopRender loop(2.0);
    const LoopNoise noise(loop.length(), 3301);
    const int voices = 8;
    const double base = 55.0;  // Hz, lowest voice at the loop start
    const double centre = 3.7; // octaves above base where voices are loudest
    const double width = 1.1;  // octaves
    const double T = loop.seconds();
    // Voice k at the loop end continues as voice k + 1 at the start: chain their start phases.
    std::vector<double> startPhase(voices + 1, 0.0);
    for (int k = 0; k < voices; ++k) {
        const double cycles = base * std::pow(2.0, k) * T / std::log(2.0);
        startPhase[static_cast<std::size_t>(k + 1)] = startPhase[static_cast<std::size_t>(k)] + cycles;
        startPhase[static_cast<std::size_t>(k + 1)] -=
            std::floor(startPhase[static_cast<std::size_t>(k + 1)]);
    }
    auto bell = [&](double octave) { return std::exp(-0.5 * std::pow((octave - centre) / width, 2.0)); };
    const int bands = 7;
    std::vector<Svf> howl(bands);
    Svf rushFilter;
    Buffer out(static_cast<std::size_t>(loop.total()));
    double lastU = loop.position(0);
    for (int i = 0; i < loop.total(); ++i) {
        const double u = loop.position(i);
        if (u < lastU) {
            // Each wind band has climbed to where the next one started: it carries on in that slot.
            std::rotate(howl.rbegin(), howl.rbegin() + 1, howl.rend());
            howl.front() = Svf{};
        }
        lastU = u;
        const double rise = std::pow(2.0, u);
        double whine = 0.0;
        for (int k = 0; k < voices; ++k) {
            const double hz = base * std::pow(2.0, k) * rise;
            const double cycles = base * std::pow(2.0, k) * T / std::log(2.0) * (rise - 1.0);
            double phase = startPhase[static_cast<std::size_t>(k)] + cycles;
            phase -= std::floor(phase);
            whine += bell(k + u) * harmonics(phase, hz, {1.0, 0.45, 0.25, 0.12});
        }
        const double white = noise.at(loop.loopSample(i));
        double wind = 0.0;
        for (int k = 0; k < bands; ++k) {
            const double hz = 150.0 * std::pow(2.0, k) * rise;
            wind += bell(k + u + 0.4) * howl[static_cast<std::size_t>(k)].band(white, hz, 5.0);
        }
        const double flutter = 1.0 + 0.15 * std::sin(twoPi * 32.0 * u);
        const double rush = rushFilter.low(white, 900.0);
        out[static_cast<std::size_t>(i)] = flutter * 0.8 * whine + 0.9 * wind + 0.5 * rush;
    }
    return loop.close(out);
}

// Jet thrust: lowpassed-noise roar, brown rumble, turbine hiss, a wavering compressor whine, crackle.
Buffer istrFwd() {
    const LoopRender loop(2.0);
    const LoopNoise noise(loop.length(), 3401);
    const Wobble breath(loop.seconds(), 1, 4, 3402);
    const Wobble surge(loop.seconds(), 2, 6, 3403);
    Buffer crackle(static_cast<std::size_t>(loop.total()));
    periodicEvents(loop, 50, 3404, [&](int start, int, Rng& rng) {
        addRandomGrain(crackle, start, 0.0003, 0.001, 1500.0, 5000.0, 1.0, rng.range(0.1, 0.35), rng);
    });
    Buffer out(static_cast<std::size_t>(loop.total()));
    Svf roarLow, roarBand, hissBand, rumbleFilter;
    BrownNoise brown;
    Phase whine, whine2, compressor;
    for (int i = 0; i < loop.total(); ++i) {
        const double t = loop.time(i);
        const double white = noise.at(loop.loopSample(i));
        const double roar = 2.0 * roarLow.low(white, 750.0 * (1.0 + 0.12 * breath.at(t)), 0.6) +
                            roarBand.band(white, 260.0, 0.9);
        const double rumble = rumbleFilter.low(brown.next(white), 90.0);
        const double hiss = hissBand.band(white, 4500.0, 0.8);
        const double waver = 6.0 * std::sin(twoPi * 3.0 * t / loop.seconds()); // Hz, 3 cycles a loop
        const double tones = 0.06 * std::sin(twoPi * whine.advance(2400.0 + waver)) +
                             0.03 * std::sin(twoPi * whine2.advance(4800.0 + 2.0 * waver)) +
                             0.025 * std::sin(twoPi * compressor.advance(1150.0));
        const double mix =
            (1.3 * roar + 1.0 * rumble + 0.25 * hiss + tones + crackle[static_cast<std::size_t>(i)]) *
            (1.0 + 0.1 * surge.at(t));
        out[static_cast<std::size_t>(i)] = softClip(mix, 1.3);
    }
    return loop.close(out);
}

namespace {

// A jet flying a straight line past the listener. Its roar and whine are made in the jet's own
// time and heard through the delay of the direct and the ground-reflected path: doppler and the
// sweeping comb of the reflection come out of the geometry. The whine radiates forward, the roar
// backward; the air dulls what is far.
struct FlyPast {
    double passTime;    // s, closest approach
    double speed;       // m/s, along +x
    double height;      // m above ground
    double offset;      // m to the side
    double level;       // relative to the other jets
    std::uint64_t seed; // its own noise
};

void addFlyPast(Buffer& out, const FlyPast& f) {
    const double soundSpeed = 343.0; // m/s
    const double ear = 1.7;          // m above ground
    const double sourceStart = -1.5; // s; the earliest emission heard
    const int count = static_cast<int>(out.size());
    const int sourceCount = count + samplesFor(-sourceStart + 0.1);
    Buffer roar(static_cast<std::size_t>(sourceCount)), whine(static_cast<std::size_t>(sourceCount));
    Rng rng(f.seed);
    Svf roarLow, roarBand, hissBand, rumbleFilter;
    BrownNoise brown;
    Phase w1, w2, w3;
    for (int j = 0; j < sourceCount; ++j) {
        const double white = rng.bipolar();
        roar[static_cast<std::size_t>(j)] =
            2.0 * roarLow.low(white, 900.0, 0.6) + roarBand.band(white, 320.0, 0.8) +
            0.25 * hissBand.band(white, 5000.0, 0.8) + 0.8 * rumbleFilter.low(brown.next(white), 100.0);
        whine[static_cast<std::size_t>(j)] = std::sin(twoPi * w1.advance(2600.0)) +
                                             0.5 * std::sin(twoPi * w2.advance(5200.0)) +
                                             0.4 * std::sin(twoPi * w3.advance(1300.0));
    }
    auto distance = [&](double te, double z) {
        const double x = f.speed * (te - f.passTime);
        return std::sqrt(x * x + z * z + f.offset * f.offset);
    };
    // Solves emit + r(emit)/c = t by Newton's method; converges in a few steps below the sound speed.
    auto emitted = [&](double t, double z) {
        double te = t - distance(t, z) / soundSpeed;
        for (int k = 0; k < 6; ++k) {
            const double r = distance(te, z);
            const double x = f.speed * (te - f.passTime);
            te -= (te + r / soundSpeed - t) / (1.0 + f.speed * x / (r * soundSpeed));
        }
        return te;
    };
    auto heard = [&](double te, double gain, double r, double x) {
        const double pos = (te - sourceStart) * sampleRate;
        const double front = 0.5 - 0.5 * x / r; // 1 straight ahead of the jet, 0 behind
        return gain * std::pow(30.0 / std::max(r, 30.0), 0.8) *
               ((0.6 + 1.2 * (1.0 - front)) * sampleAt(roar, pos) +
                0.35 * front * front * sampleAt(whine, pos));
    };
    OnePole air;
    for (int i = 0; i < count; ++i) {
        const double t = timeOf(i);
        const double direct = emitted(t, f.height - ear);
        const double bounced = emitted(t, f.height + ear);
        const double r1 = distance(direct, f.height - ear);
        const double r2 = distance(bounced, f.height + ear);
        const double sound = heard(direct, 1.0, r1, f.speed * (direct - f.passTime)) +
                             heard(bounced, 0.6, r2, f.speed * (bounced - f.passTime));
        out[static_cast<std::size_t>(i)] += f.level * air.low(sound, 18000.0 / (1.0 + r1 / 80.0));
    }
}

} // namespace

// Two jets flying past a quarter second apart, one near, one further out.
Buffer isrebPolet() {
    Buffer out(static_cast<std::size_t>(samplesFor(3.0)));
    addFlyPast(out, {1.35, 170.0, 35.0, 20.0, 1.0, 3501});
    addFlyPast(out, {1.6, 175.0, 45.0, 45.0, 0.7, 3502});
    return out;
}

// Starter whine and compression heaves, lone coughs and a backfire, then firings speeding up to a run.
Buffer playerAirplaneStart() {
    Rng rng(3601);
    const double length = 3.0;
    const int count = samplesFor(length);
    Buffer fire(static_cast<std::size_t>(count));
    Buffer mech(static_cast<std::size_t>(count));
    // Compressions while cranking, speeding up as the starter engages.
    for (double t = 0.25; t < 1.45; t += 1.0 / (4.0 + 4.0 * smoothStep((t - 0.2) / 1.0))) {
        addModes(mech, samplesFor(t), {{85.0, 0.05, 1.0}, {210.0, 0.03, 0.4}}, 0.35, 0.25);
        addModes(mech, samplesFor(t + 0.01), {{2500.0, 0.004, 1.0}, {3900.0, 0.003, 0.5}}, 0.06, 0.03);
    }
    for (const auto& [at, level] :
         std::vector<std::pair<double, double>>{{0.55, 0.9}, {0.9, 1.0}, {1.14, 1.2}, {1.3, 0.8}}) {
        addFiring(fire, samplesFor(at), 1.4 * level, 150.0, rng);
        addModes(fire, samplesFor(at), {{110.0, 0.06, 1.0}, {300.0, 0.03, 0.5}}, 0.4 * level, 0.3);
    }
    addGrain(fire, samplesFor(1.14), 0.004, 1800.0, 0.6, 1.0, rng); // the backfire's bang
    // Running up: the firing rate climbs from a ragged 14 a second to 85, misfires fade out.
    auto rate = [](double t) { return 14.0 + 71.0 * smoothStep((t - 1.45) / 1.2); };
    for (double t = 1.45; t < length; t += 1.0 / rate(t)) {
        const double rough = 1.0 - smoothStep((t - 1.45) / 1.0);
        if (rng.uniform() < 0.3 * rough) {
            continue; // misfire
        }
        const double level = (0.7 + 0.6 * smoothStep((t - 1.45) / 1.0)) * (1.0 - 0.4 * rough * rng.uniform());
        addFiring(fire, samplesFor(t + rough * rng.range(-0.004, 0.004)), level, 260.0 - 60.0 * rough, rng);
    }
    Buffer out(static_cast<std::size_t>(count));
    Svf exhaust, cowling, swishFilter;
    Phase starter, blade;
    for (int i = 0; i < count; ++i) {
        const double t = timeOf(i);
        const double white = rng.bipolar();
        const double f = fire[static_cast<std::size_t>(i)];
        const double engine = exhaust.low(f, 1800.0) + 0.6 * cowling.band(f, 420.0, 2.0);
        const double starterHz = 150.0 + 550.0 * (1.0 - std::exp(-t / 0.5));
        const double starterLevel = smoothStep(t / 0.15) * (1.0 - smoothStep((t - 1.1) / 0.35));
        const double whine =
            harmonics(starter.advance(starterHz), starterHz, {1.0, 0.3, 0.15}) * starterLevel;
        // The propeller follows the engine: slow heaves while cranking, a beat once it runs.
        const double bladeHz =
            t < 1.45 ? 2.0 + 6.0 * smoothStep(t / 1.4) : 8.0 + 50.0 * smoothStep((t - 1.45) / 1.2);
        const double p = blade.advance(bladeHz);
        const double spin = smoothStep(t / 0.6) * (0.4 + 0.6 * smoothStep((t - 1.45) / 1.2));
        const double swish = swishFilter.band(white, 800.0, 0.8) * (0.2 + bladePulse(p, 4.0)) * spin;
        out[static_cast<std::size_t>(i)] =
            engine + 0.25 * whine + mech[static_cast<std::size_t>(i)] + 0.4 * swish;
    }
    return out;
}

// Diesel: 40 knocking firings/s from an uneven eight, exhaust resonance, rumble, track links clanking 7/s.
Buffer tankMotor() {
    const LoopRender loop(2.0);
    const Buffer firings = loopFirings(loop, {40.0, 8, 0.45, 0.0006, 120.0, 0.35, 3701});
    const LoopNoise noise(loop.length(), 3702);
    const Wobble wobble(loop.seconds(), 1, 3, 3703);
    Buffer clatter(static_cast<std::size_t>(loop.total()));
    const int links = 14; // per loop
    const auto [first, last] = eventSpan(loop, links / loop.seconds());
    for (long n = first; n <= last; ++n) {
        const int m = wrapIndex(n, links);
        Rng rng(3704 + std::uint64_t(m));
        const double p = rng.range(0.92, 1.08);
        const double level = (m % 2 == 0 ? 1.0 : 0.75) * rng.range(0.7, 1.0);
        const int start = loop.sampleOf(double(n) * loop.seconds() / links + rng.range(-0.004, 0.004));
        addModes(clatter, start,
                 {{780.0 * p, 0.015, 1.0},
                  {1330.0 * p, 0.012, 0.7},
                  {2150.0 * p, 0.009, 0.5},
                  {3400.0 * p, 0.006, 0.3}},
                 level, 0.1);
        addModes(clatter, start, {{160.0 * p, 0.03, 1.0}}, 0.8 * level, 0.15);
    }
    Buffer out(static_cast<std::size_t>(loop.total()));
    Svf exhaust, pipe, rumbleFilter;
    BrownNoise brown;
    for (int i = 0; i < loop.total(); ++i) {
        const double t = loop.time(i);
        const double white = noise.at(loop.loopSample(i));
        const double f = firings[static_cast<std::size_t>(i)];
        const double engine = exhaust.low(f, 600.0) + 0.8 * pipe.band(f, 110.0, 3.0) + 0.25 * f;
        const double rumble = rumbleFilter.low(brown.next(white), 80.0);
        out[static_cast<std::size_t>(i)] = (1.4 * engine + 2.0 * rumble) * (1.0 + 0.08 * wobble.at(t)) +
                                           0.9 * clatter[static_cast<std::size_t>(i)];
    }
    return loop.close(out);
}

// Motor whine with commutator buzz, gear teeth meshing 140/s in a ringing housing, grinding, backlash.
Buffer tankTurretMove() {
    const LoopRender loop(1.5);
    const LoopNoise noise(loop.length(), 3801);
    Buffer gears(static_cast<std::size_t>(loop.total()));
    const int teethPerLoop = 210; // 140 a second
    const int teeth = 30;         // one gear turn: its uneven teeth repeat
    std::vector<double> tooth(static_cast<std::size_t>(teeth));
    Rng toothRng(3802);
    for (double& v : tooth) {
        v = toothRng.range(0.3, 1.0);
    }
    const auto [first, last] = eventSpan(loop, 140.0);
    for (long n = first; n <= last; ++n) {
        const int m = wrapIndex(n, teethPerLoop);
        addModes(gears, loop.sampleOf(double(n) / 140.0),
                 {{1150.0, 0.004, 1.0}, {1900.0, 0.003, 0.6}, {3100.0, 0.002, 0.3}},
                 tooth[static_cast<std::size_t>(m % teeth)], 0.02);
    }
    for (double at : {0.3, 1.05}) {
        for (int copy = -1; copy <= 1; ++copy) {
            const int start = loop.sampleOf(at + copy * loop.seconds());
            addModes(gears, start, {{240.0, 0.03, 1.0}, {610.0, 0.02, 0.6}, {1720.0, 0.01, 0.4}}, 2.0, 0.15);
        }
    }
    Buffer out(static_cast<std::size_t>(loop.total()));
    Svf commutator, grindFilter, housing;
    Phase motor;
    for (int i = 0; i < loop.total(); ++i) {
        const double u = loop.position(i);
        const double white = noise.at(loop.loopSample(i));
        const double hz = 380.0 + 3.0 * std::sin(twoPi * 2.0 * u); // 570 cycles a loop, wavering twice
        const double whine = harmonics(motor.advance(hz), hz, {0.5, 1.0, 0.35, 0.2, 0.12, 0.3, 0.08, 0.1});
        const double buzz = commutator.band(white, 3200.0, 3.0) * (0.6 + 0.4 * std::sin(twoPi * 95.0 * u));
        const double grind =
            grindFilter.band(white, 1600.0, 1.5) * std::pow(std::abs(std::sin(pi * 21.0 * u)), 3.0);
        const double gear = housing.band(gears[static_cast<std::size_t>(i)], 1400.0, 1.2) +
                            0.5 * gears[static_cast<std::size_t>(i)];
        out[static_cast<std::size_t>(i)] = 0.35 * whine + 0.4 * buzz + 0.6 * grind + 0.35 * gear;
    }
    return loop.close(out);
}

} // namespace soundsynth
