/*
 * Emits particles from a sphere, then ages, moves and fades them. update hands the frame's delta
 * time to simulate, which drops expired particles, moves the rest and then calls emit for the
 * burst and the steady rate. play only arms a round: its first particles come with a later
 * simulate. particles_ must stay ordered oldest first, since expiry cuts from the front.
 */
#include "platform/effects/ParticleEffect.h"

#include "platform/Engine.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

namespace platform {

// Fields and operations are found by these strings, so a changed one no longer matches content
// that uses it.
void ParticleEffect::reflect(TypeBuilder<ParticleEffect>& t) {
    t.field("playOnAwake", &ParticleEffect::playOnAwake)
        .field("loop", &ParticleEffect::loop)
        .field("duration", &ParticleEffect::duration)
        .field("rate", &ParticleEffect::rate)
        .field("burstCount", &ParticleEffect::burstCount)
        .field("lifetime", &ParticleEffect::lifetime)
        .field("speed", &ParticleEffect::speed)
        .field("size", &ParticleEffect::size)
        .field("startColor", &ParticleEffect::startColor)
        .field("endColor", &ParticleEffect::endColor)
        .field("gravity", &ParticleEffect::gravity)
        .field("shapeRadius", &ParticleEffect::shapeRadius)
        .field("maxParticles", &ParticleEffect::maxParticles)
        .field("seed", &ParticleEffect::seed)
        .field("onlyWhenDrawn", &ParticleEffect::onlyWhenDrawn)
        .field("stretch", &ParticleEffect::stretch)
        .op("play", &ParticleEffect::play)
        .op("stop", &ParticleEffect::stop)
        .op("clear", &ParticleEffect::clear);
}

void ParticleEffect::onEnable() {
    if (playOnAwake)
        play();
}

void ParticleEffect::onDisable() {
    // A switched-off effect shows nothing; switched on again it starts clean.
    stop();
    clear();
}

void ParticleEffect::update() {
    const bool drawn = engine().particlesDrawn();
    // Here even the ages stand still; other effects keep ageing and emitting while nothing is
    // drawn.
    if (onlyWhenDrawn && !drawn)
        return;
    simulate(engine().time().deltaTime, drawn);
}

void ParticleEffect::play() {
    if (emitting_)
        return;
    // Through 32 bits first, so seed -1 becomes 4294967295 and is not sign-extended to 64 bits.
    random_.reseed(static_cast<std::uint64_t>(static_cast<std::uint32_t>(seed)));
    emitting_ = true;
    burstDue_ = true;
    roundTime_ = 0.0f;
    emitDebt_ = 0.0f;
}

void ParticleEffect::stop() {
    emitting_ = false;
    burstDue_ = false;
}

void ParticleEffect::clear() {
    particles_.clear();
}

void ParticleEffect::emit(int count) {
    // Scaling the object scales the effect: the game enlarges flames through the local scale.
    const glm::vec3 s = glm::abs(transform().lossyScale());
    const float scale = std::max({s.x, s.y, s.z});
    const glm::vec3 origin = transform().position();
    // Particles over the cap are not owed for later: with 998 live, maxParticles 1000 and count 5,
    // two are added.
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
        // An even direction on the sphere, and a start point evenly inside the shape.
        const float z = random_.range(-1.0f, 1.0f);
        const float angle = random_.range(0.0f, glm::two_pi<float>());
        // Radius of the unit sphere's circle at height z: 0.6 gives 0.8. max keeps rounding from
        // putting a negative under the root.
        const float ring = std::sqrt(std::max(0.0f, 1.0f - z * z));
        const glm::vec3 dir(ring * std::cos(angle), ring * std::sin(angle), z);
        // Volume grows with the cube of the distance, and the cube root evens that out: 0.125
        // gives half the radius.
        const float distance = shapeRadius * scale * std::cbrt(random_.value());
        Particle p;
        p.position = origin + dir * distance;
        p.velocity = dir * speed * scale;
        p.color = startColor;
        p.size = size * scale;
        particles_.push_back(p);
    }
}

void ParticleEffect::simulate(float dt, bool moveParticles) {
    if (dt <= 0.0f)
        return; // a paused game holds its effects
    for (Particle& p : particles_)
        p.age += dt;
    // Oldest first, all aged alike: the expired ones are at the front.
    const auto firstAlive = std::find_if(particles_.begin(), particles_.end(),
                                         [this](const Particle& p) { return p.age < lifetime; });
    particles_.erase(particles_.begin(), firstAlive);
    if (moveParticles) {
        const glm::vec3 pull(0.0f, -gravity, 0.0f);
        for (Particle& p : particles_) {
            // Velocity before position, so this step's pull already counts in its move.
            p.velocity += pull * dt;
            p.position += p.velocity * dt;
            p.color = glm::mix(startColor, endColor, lifetime > 0.0f ? p.age / lifetime : 1.0f);
        }
    }
    if (!emitting_)
        return;
    if (burstDue_) {
        burstDue_ = false;
        emit(burstCount);
    }
    // A single round emits only for the time left in it.
    const float emittingFor = loop ? dt : std::clamp(duration - roundTime_, 0.0f, dt);
    // With duration 5, roundTime_ 4.9 and dt 0.25, a single round emits for 0.1 s. At rate 10 and
    // steps of 0.016 s the debt grows by 0.16, so the seventh step emits one and keeps 0.12.
    emitDebt_ += std::max(0.0f, rate) * emittingFor;
    const int due = static_cast<int>(emitDebt_);
    emitDebt_ -= static_cast<float>(due);
    emit(due);
    roundTime_ += dt;
    if (duration > 0.0f && roundTime_ >= duration) {
        if (loop) {
            // The overshoot carries over: 5.1 s of a 5 s round becomes 0.1. The new round's burst
            // comes with the next step.
            roundTime_ = std::fmod(roundTime_, duration);
            burstDue_ = true;
        } else {
            emitting_ = false;
        }
    } else if (duration <= 0.0f && !loop) {
        emitting_ = false; // a round of no length: just the burst
    }
}

} // namespace platform
