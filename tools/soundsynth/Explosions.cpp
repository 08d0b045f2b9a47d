// Explosions, the tank cannon, the barrier breaking and the old building coming down.

#include "Recipes.h"

#include <cmath>
#include <utility>
#include <vector>

namespace soundsynth {

namespace {

// An explosion: crack, a sine boom gliding down, blast noise whose cutoff falls as the fireball
// expands, a swelling low rumble, debris grains and terrain echoes; soft-clipped for weight on
// small speakers.
struct Blast {
    // Fixes the buffer size, so an echo or tail that would run past this time is cut off.
    double seconds;                                // length rendered
    double crack, crackTau;                        // level, s
    double boom, boomFrom, boomTo;                 // level, Hz, Hz
    // These are exponential time constants: after one glideTau the boom has covered about 63 % of
    // the way from boomFrom to boomTo.
    double glideTau, boomTau;                      // s
    double noise, noiseTau;                        // level, s
    double cutoffFrom, cutoffTo;                   // Hz
    double cutoffTau;                              // s
    double rumble, rumbleTau;                      // level, s
    // Zero skips the debris loop altogether.
    int debris;                                    // grains
    // Spreads the grains after a fixed 0.04 s start, so the latest lands just short of debrisEnd +
    // 0.04. The grain level divides by it, so it must not be zero when debris is used.
    double debrisEnd;                              // s
    // Each delay counts from the start of the blast, not from the echo before.
    std::vector<std::pair<double, double>> echoes; // delay s, gain
    double drive;                                  // soft-clip drive
    std::uint64_t seed;                            // every random choice in it
};

// Works in a fixed order: the layers are summed sample by sample into dry, debris is added, the
// sum is soft-clipped, and echoes of the clipped hit go on top. All draws come from one generator
// in sequence, so an added or moved draw changes every random choice after it.
Buffer blast(const Blast& b) {
    Rng rng(b.seed);
    const int count = samplesFor(b.seconds);
    Buffer dry(static_cast<std::size_t>(count));
    Svf crackFilter, noiseA, noiseB, rumbleFilter, subCut;
    Phase boomPhase;
    BrownNoise brown;
    const Wobble swell(b.seconds, 2, 9, b.seed + 1);
    for (int i = 0; i < count; ++i) {
        const double t = timeOf(i);
        // One white sample feeds the crack, the blast body and the rumble, so each filter needs
        // its own state but the loop takes a single draw here.
        const double white = rng.bipolar();
        const double crack = crackFilter.high(white, 1200.0) * decay(t, b.crackTau);
        // Starts at cutoffFrom and sinks towards cutoffTo. With 4500, 450 and a 0.1 s constant,
        // the cutoff at 0.1 s is 450 + 4050 * 0.37, about 1940 Hz.
        const double cutoff = b.cutoffTo + (b.cutoffFrom - b.cutoffTo) * std::exp(-t / b.cutoffTau);
        // Two lowpasses in series at the same cutoff fall off more steeply than one.
        const double body = noiseB.low(noiseA.low(white, cutoff), cutoff) * attackDecay(t, 0.003, b.noiseTau);
        const double boomHz = b.boomTo + (b.boomFrom - b.boomTo) * std::exp(-t / b.glideTau);
        // The phase is accumulated because the pitch changes on every sample; computing sin(twoPi
        // * boomHz * t) instead would bend the glide to wrong frequencies.
        const double boomWave = std::sin(twoPi * boomPhase.advance(boomHz));
        const double boom = boomWave * attackDecay(t, 0.004, b.boomTau);
        // The rumble's envelope is shifted by 0.04 s, so it swells up behind the crack instead of
        // blurring it.
        const double rumble = rumbleFilter.low(brown.next(white), 300.0) *
                              attackDecay(t - 0.04, 0.25, b.rumbleTau) * (1.0 + 0.7 * swell.at(t));
        // Below 35 Hz nothing is heard on the speakers the game plays on; it would only eat headroom.
        dry[static_cast<std::size_t>(i)] = subCut.high(
            b.crack * crack + b.noise * 8.0 * body + b.boom * boom + b.rumble * 4.0 * rumble, 35.0);
    }
    for (int k = 0; k < b.debris; ++k) {
        // The power pushes the draws towards zero: a middle draw of 0.5 gives 0.31, which for
        // debrisEnd 0.45 puts the grain at about 0.18 s rather than halfway.
        const double at = 0.04 + b.debrisEnd * std::pow(rng.uniform(), 1.7); // denser early on
        // Later grains are quieter. The bracket stays positive for the latest grain as long as
        // debrisEnd is above about 0.094 s.
        const double level = 0.3 * (1.0 - 0.7 * at / b.debrisEnd) * rng.range(0.3, 1.0);
        addRandomGrain(dry, samplesFor(at), 0.0008, 0.004, 700.0, 4500.0, 1.5, level, rng);
    }
    // Clipping comes after the debris, so grains and boom are squashed together, and before the
    // echoes, which therefore do not drive the clipper.
    for (double& v : dry) {
        v = softClip(v, b.drive);
    }
    // Echoes read from dry and write to a copy. Adding them in place would make echoes of echoes,
    // such as an extra one at 0.93 s for delays of 0.29 and 0.64.
    Buffer out = dry;
    for (const auto& [delay, gain] : b.echoes) {
        // A fresh filter for each echo keeps the tail of one from leaking into the start of the
        // next.
        Svf echoFilter;
        const int d = samplesFor(delay);
        // Starting at d keeps i - d from going negative; a delay as long as the blast or longer
        // simply adds nothing.
        for (int i = d; i < count; ++i) {
            out[static_cast<std::size_t>(i)] +=
                gain * echoFilter.low(dry[static_cast<std::size_t>(i - d)], 1400.0);
        }
    }
    return out;
}

} // namespace

// Small blast: short boom from 120 Hz, bright blast noise closing fast, a little debris, one echo.
Buffer vzrivSmall1() {
    // The initialisers must follow the order in which Blast declares its fields. A time constant
    // left out would become zero and end up as a divisor.
    return blast({.seconds = 1.0,
                  .crack = 0.9,
                  .crackTau = 0.004,
                  .boom = 0.8,
                  .boomFrom = 120.0,
                  .boomTo = 58.0,
                  .glideTau = 0.05,
                  .boomTau = 0.13,
                  .noise = 1.0,
                  .noiseTau = 0.15,
                  .cutoffFrom = 4500.0,
                  .cutoffTo = 450.0,
                  .cutoffTau = 0.1,
                  .rumble = 0.5,
                  .rumbleTau = 0.25,
                  .debris = 14,
                  .debrisEnd = 0.45,
                  .echoes = {{0.17, 0.18}},
                  .drive = 1.4,
                  .seed = 2101});
}

// Big blast: deeper, longer boom and blast noise, a rumbling tail, more debris, two echoes.
Buffer vzrivBig1() {
    return blast({.seconds = 2.5,
                  .crack = 1.0,
                  .crackTau = 0.006,
                  .boom = 1.0,
                  .boomFrom = 90.0,
                  .boomTo = 45.0,
                  .glideTau = 0.08,
                  .boomTau = 0.35,
                  .noise = 1.2,
                  .noiseTau = 0.35,
                  .cutoffFrom = 3500.0,
                  .cutoffTo = 260.0,
                  .cutoffTau = 0.22,
                  .rumble = 0.9,
                  .rumbleTau = 0.7,
                  .debris = 35,
                  .debrisEnd = 1.3,
                  .echoes = {{0.29, 0.25}, {0.64, 0.13}},
                  .drive = 1.6,
                  .seed = 2202});
}

// Final blast: deepest boom, two more detonations after it, long rolling rumble, late echoes.
Buffer megaVzriv() {
    Buffer out = blast({.seconds = 4.0,
                        .crack = 1.0,
                        .crackTau = 0.01,
                        .boom = 1.0,
                        .boomFrom = 75.0,
                        .boomTo = 38.0,
                        .glideTau = 0.12,
                        .boomTau = 0.7,
                        .noise = 1.3,
                        .noiseTau = 0.8,
                        .cutoffFrom = 3000.0,
                        .cutoffTo = 160.0,
                        .cutoffTau = 0.4,
                        .rumble = 1.2,
                        .rumbleTau = 1.3,
                        .debris = 70,
                        .debrisEnd = 2.4,
                        .echoes = {{0.42, 0.3}, {0.95, 0.2}, {1.6, 0.12}},
                        .drive = 1.8,
                        .seed = 2303});
    // Kept as a template: both later detonations use it and differ only in seed, start and gain.
    const Blast follow{.seconds = 1.6,
                       .crack = 0.5,
                       .crackTau = 0.005,
                       .boom = 0.8,
                       .boomFrom = 70.0,
                       .boomTo = 35.0,
                       .glideTau = 0.08,
                       .boomTau = 0.3,
                       .noise = 1.0,
                       .noiseTau = 0.3,
                       .cutoffFrom = 3000.0,
                       .cutoffTo = 220.0,
                       .cutoffTau = 0.2,
                       .rumble = 0.6,
                       .rumbleTau = 0.5,
                       .debris = 8,
                       .debrisEnd = 0.6,
                       .echoes = {{0.42, 0.2}},
                       .drive = 1.4,
                       .seed = 2304};
    // Both follow-ups end inside the 4 s buffer, at 2.05 s and 2.75 s. They join after the main
    // blast was clipped, so the sum is not clipped again here.
    addAt(out, blast(follow), samplesFor(0.45), 0.55);
    Blast last = follow;
    // A new seed gives different noise and debris, so the third detonation is not an exact repeat
    // of the second.
    last.seed = 2305;
    addAt(out, blast(last), samplesFor(1.15), 0.4);
    return out;
}

// Cannon: sharp muzzle crack over a low boom, the recoil clank, the shot rolling back off the terrain.
Buffer tankShoot() {
    Buffer out = blast({.seconds = 1.5,
                        .crack = 1.6,
                        .crackTau = 0.0025,
                        .boom = 1.0,
                        .boomFrom = 85.0,
                        .boomTo = 48.0,
                        .glideTau = 0.04,
                        .boomTau = 0.22,
                        .noise = 0.9,
                        .noiseTau = 0.12,
                        .cutoffFrom = 7000.0,
                        .cutoffTo = 350.0,
                        .cutoffTau = 0.06,
                        .rumble = 0.35,
                        .rumbleTau = 0.35,
                        .debris = 0,
                        .debrisEnd = 0.1,
                        .echoes = {{0.33, 0.3}, {0.74, 0.15}},
                        .drive = 1.5,
                        .seed = 2406});
    // The clank is added after blast() returns, so it is neither clipped nor echoed. Partials such
    // as 1370 and 3900 Hz are not whole multiples of 820, which makes it ring like metal rather
    // than a note.
    addModes(out, samplesFor(0.09),
             {{820.0, 0.05, 1.0}, {1370.0, 0.04, 0.7}, {2450.0, 0.03, 0.5}, {3900.0, 0.02, 0.3}}, 0.1, 0.3);
    return out;
}

// Wooden boom: crack through damped wood modes, a second snap, splinter crackle, pieces knocking down.
Buffer shlagbaumDestroy() {
    Rng rng(2507);
    Buffer out(static_cast<std::size_t>(samplesFor(0.8)));
    const std::vector<Mode> wood = {{310.0, 0.04, 1.0},
                                    {720.0, 0.03, 0.8},
                                    {1180.0, 0.022, 0.6},
                                    {1900.0, 0.015, 0.45},
                                    {2750.0, 0.01, 0.3}};
    // Shares its start sample with the modes below, so noise and ringing fuse into one crack.
    addGrain(out, samplesFor(0.008), 0.004, 2500.0, 0.5, 2.5, rng);
    addModes(out, samplesFor(0.008), wood, 0.9, 0.25);
    addGrain(out, samplesFor(0.17), 0.003, 2200.0, 0.6, 1.4, rng);
    std::vector<Mode> snapped = wood;
    for (Mode& m : snapped) {
        // Raises every mode by 18 %, for example 310 to about 366 Hz, as a shorter piece of wood
        // would ring. The copy leaves the first crack's modes untouched.
        m.hz *= 1.18;
    }
    addModes(out, samplesFor(0.17), snapped, 0.5, 0.2);
    for (int k = 0; k < 55; ++k) {
        const double at = 0.012 + 0.5 * std::pow(rng.uniform(), 1.8);
        // Start times stay below 0.512 s, so the first factor runs from about 0.98 down to 0.28
        // and cannot turn negative.
        const double level = (1.0 - 1.4 * at) * rng.range(0.2, 0.8);
        addRandomGrain(out, samplesFor(at), 0.0004, 0.002, 1000.0, 5500.0, 3.0, level, rng);
    }
    // Fibres tearing: band noise stuttering fast for a moment after the first crack.
    Svf tearFilter;
    OnePole stutter;
    for (int i = samplesFor(0.02); i < samplesFor(0.26); ++i) {
        const double t = timeOf(i);
        // Slow noise used as a gain: squaring it below keeps it from going negative and sharpens
        // its peaks, turning a steady hiss into separate bursts.
        const double s = stutter.low(rng.bipolar(), 120.0);
        out[static_cast<std::size_t>(i)] +=
            0.5 * tearFilter.band(rng.bipolar(), 900.0, 2.0) * 8.0 * s * s * decay(t - 0.02, 0.08);
    }
    const std::vector<Mode> knock = {{180.0, 0.03, 1.0}, {420.0, 0.025, 0.6}, {650.0, 0.018, 0.4}};
    // The gaps shrink from 0.13 to 0.08 s and the levels drop, like a piece bouncing to rest.
    for (const auto& [at, level] :
         std::vector<std::pair<double, double>>{{0.45, 0.6}, {0.58, 0.35}, {0.66, 0.25}}) {
        addModes(out, samplesFor(at), knock, level, 0.12);
        addGrain(out, samplesFor(at), 0.002, 1500.0, 0.7, 0.5 * level, rng);
    }
    return out;
}

// Collapse: structural crack, swelling stream of brick grains over rumble, a heavy thud, trickling dust.
Buffer vzrivStarogoDoma() {
    Rng rng(2608);
    const double length = 3.0;
    const int count = samplesFor(length);
    Buffer out(static_cast<std::size_t>(count));
    addGrain(out, samplesFor(0.01), 0.006, 1800.0, 0.6, 2.0, rng);
    addModes(out, samplesFor(0.01), {{70.0, 0.12, 1.0}, {160.0, 0.06, 0.6}, {390.0, 0.03, 0.4}}, 0.8, 0.5);
    // Gives the chance of keeping a grain at each time. The second peak at 2.4 s follows the thud
    // at 2.3 s.
    const Curve density({{0.0, 0.0},
                         {0.15, 0.3},
                         {0.9, 1.0},
                         {1.8, 0.6},
                         {2.3, 0.25},
                         {2.4, 0.7},
                         {2.55, 0.15},
                         {3.0, 0.05}});
    for (int k = 0; k < 520; ++k) {
        const double at = rng.range(0.05, 2.9);
        // Candidates are spread evenly and thinned by the curve: at 0.9 s all are kept, at 1.8 s
        // about six in ten. 520 is thus the upper limit, not the number heard.
        if (rng.uniform() > density.at(at)) {
            continue;
        }
        const double level = rng.range(0.1, 0.55) * (at > 2.5 ? 0.5 : 1.0);
        addRandomGrain(out, samplesFor(at), 0.001, 0.006, 300.0, 2600.0, 1.8, level, rng);
    }
    // Larger pieces: each rings at a random pitch with a second mode at 2.3 times it, such as 400
    // and 920 Hz.
    for (int k = 0; k < 14; ++k) {
        const double at = rng.range(0.2, 2.2);
        const double hz = rng.range(200.0, 600.0);
        addModes(out, samplesFor(at), {{hz, 0.06, 1.0}, {hz * 2.3, 0.03, 0.5}}, rng.range(0.15, 0.4), 0.3);
    }
    Svf rumbleFilter, dustFilter, thudFilter;
    BrownNoise brown;
    Phase thud;
    // Rises above 1 at 2.35 s, so the rumble surges just after the thud lands.
    const Curve rumbleLevel({{0.0, 0.0}, {0.3, 0.5}, {1.2, 1.0}, {2.2, 0.8}, {2.35, 1.3}, {3.0, 0.1}});
    for (int i = 0; i < count; ++i) {
        const double t = timeOf(i);
        const double white = rng.bipolar();
        const double rumble = rumbleFilter.low(brown.next(white), 130.0) * rumbleLevel.at(t);
        const double dust = dustFilter.low(white, 2000.0) * attackDecay(t - 0.3, 0.6, 0.9) * 0.6;
        const double tt = t - 2.3;
        // The phase does not advance before 2.3 s, so the thud begins near the sine's zero and
        // without a click. Its pitch drops from 58 towards 30 Hz and is near 40 Hz after 0.05 s.
        const double fall = tt < 0.0 ? 0.0
                                     : std::sin(twoPi * thud.advance(30.0 + 28.0 * std::exp(-tt / 0.05))) *
                                           attackDecay(tt, 0.004, 0.25);
        // The filter runs from the first sample, so it has long settled when the envelope opens at
        // the thud.
        const double fallNoise = thudFilter.low(white, 350.0) * attackDecay(tt, 0.003, 0.15);
        out[static_cast<std::size_t>(i)] += 2.0 * rumble + dust + 1.1 * fall + 3.0 * fallNoise;
    }
    return out;
}

} // namespace soundsynth
