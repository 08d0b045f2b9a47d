#pragma once
// A particle effect: smoke, flames, explosions. The engine side simulates the particles in world
// space; the desktop host draws what particles() holds. The effect has its own random generator
// seeded from `seed`, so an effect looks the same on every run and never moves the battle's
// shared random sequence.

#include "platform/Component.h"
#include "platform/Random.h"
#include "platform/Reflection.h"

#include <glm/glm.hpp>
#include <vector>

namespace platform {

struct Particle {
    glm::vec3 position{0.0f}; // world, metres
    glm::vec3 velocity{0.0f}; // world, metres per second
    glm::vec4 color{1.0f};    // now: from startColor to endColor over its life
    float size = 1.0f;        // metres across
    float age = 0.0f;         // seconds since it was emitted
};

class ParticleEffect : public Component {
public:
    static constexpr const char* typeName = "ParticleEffect";
    static void reflect(TypeBuilder<ParticleEffect>& t);

    bool playOnAwake = true;                 // starts emitting each time the object is switched on
    bool loop = true;                        // emits round after round; otherwise one round, then stops
    float duration = 5.0f;                   // seconds of one round of emission
    float rate = 10.0f;                      // particles per second while emitting
    int burstCount = 0;                      // particles emitted at once at the start of each round
    float lifetime = 1.0f;                   // seconds a particle lives
    float speed = 5.0f;                      // metres per second at emission, outwards
    float size = 1.0f;                       // metres across
    glm::vec4 startColor{1.0f};              // colour of a new particle (rgba, 0 to 1)
    glm::vec4 endColor{1.0f, 1.0f, 1.0f, 0}; // colour at the end of its life: fades out by default
    float gravity = 0.0f;                    // metres per second² pulling particles down
    float shapeRadius = 0.0f;                // metres: particles start within a sphere this big
    int maxParticles = 1000;                 // live particles at most; emission waits below it
    int seed = 1;                            // of the effect's own generator, reset by play()
    // Pure looks that nothing in the game reads (weather): a host that draws no particles skips it.
    bool onlyWhenDrawn = false;
    float stretch = 0.0f; // seconds of its motion a particle is drawn along (rain streaks); 0: round

    // Starts a round from the beginning (nothing when it is emitting already).
    void play();
    // Stops emitting; live particles go on until their lifetime ends.
    void stop();
    // Removes every live particle at once.
    void clear();
    // Emitting, or particles still alive.
    bool isPlaying() const { return emitting_ || !particles_.empty(); }
    bool isEmitting() const { return emitting_; }

    // Steps the simulation by dt seconds; the engine does it every frame with the game's delta time.
    // Without moveParticles (nothing draws them) particles only age: emission, count and the
    // effect's own generator go exactly as with it.
    void simulate(float dt, bool moveParticles = true);
    // The live particles, oldest first, for the renderer.
    const std::vector<Particle>& particles() const { return particles_; }

    void onEnable() override;
    void onDisable() override;
    void update() override;

private:
    void emit(int count);

    Random random_;                   // own generator; see seed
    std::vector<Particle> particles_; // live ones, oldest first
    bool emitting_ = false;           // between play() and stop() or the end of a single round
    bool burstDue_ = false;           // the burst of the round that just began is still to come
    float roundTime_ = 0.0f;          // seconds into the current round
    float emitDebt_ = 0.0f;           // particles owed by the rate but not emitted yet (fraction)
};

} // namespace platform
