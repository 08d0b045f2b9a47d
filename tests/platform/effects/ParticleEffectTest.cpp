// Particle effects: the same seed gives the same particles, the shared game generator is never
// touched, stop ends emission while live particles die out, bursts respect the cap, and particles
// live in world space.

#include "platform/effects/ParticleEffect.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

using namespace platform;
using testing_support::TestWorld;

namespace {

ParticleEffect& smoke(TestWorld& w, const char* name, int seed) {
    SceneObject& o = w.scene().createObject(name);
    o.transform().setPosition({10, 0, -5});
    auto& fx = o.addComponent<ParticleEffect>();
    fx.rate = 60;
    fx.burstCount = 5;
    fx.lifetime = 2;
    fx.speed = 3;
    fx.shapeRadius = 1;
    fx.gravity = 9.81f;
    fx.seed = seed;
    fx.stop(); // playOnAwake started it before the fields were set; start over with them
    fx.play();
    return fx;
}

std::vector<glm::vec3> positions(const ParticleEffect& fx) {
    std::vector<glm::vec3> out;
    for (const Particle& p : fx.particles())
        out.push_back(p.position);
    return out;
}

TEST(ParticleEffectTest, TheSameSeedGivesTheSameParticlesAndLeavesTheGameGeneratorAlone) {
    TestWorld w;
    Random expected(12345); // what the fixture seeded the shared generator with
    ParticleEffect& a = smoke(w, "SmokeA", 7);
    ParticleEffect& b = smoke(w, "SmokeB", 7);
    ParticleEffect& c = smoke(w, "SmokeC", 8);
    for (int i = 0; i < 30; ++i)
        for (ParticleEffect* fx : {&a, &b, &c})
            fx->simulate(1.0f / 60);
    ASSERT_EQ(a.particles().size(), 5u + 30u);
    EXPECT_EQ(positions(a), positions(b));
    EXPECT_NE(positions(a), positions(c));
    EXPECT_EQ(platform::random().nextU32(), expected.nextU32());

    // A replay from play() repeats the pattern.
    a.stop();
    a.clear();
    a.play();
    b.stop();
    b.clear();
    b.play();
    a.simulate(0.1f);
    b.simulate(0.1f);
    EXPECT_EQ(positions(a), positions(b));
}

TEST(ParticleEffectTest, StopEndsEmissionAndLiveParticlesDieOut) {
    TestWorld w;
    ParticleEffect& fx = smoke(w, "Flames", 1);
    w.run(0.5); // the engine steps it with the game's delta time
    const std::size_t live = fx.particles().size();
    EXPECT_GT(live, 20u);
    fx.stop();
    EXPECT_FALSE(fx.isEmitting());
    EXPECT_TRUE(fx.isPlaying()) << "live particles keep it playing";
    std::size_t last = live;
    for (int i = 0; i < 150; ++i) {
        w.run(1.0 / 60);
        EXPECT_LE(fx.particles().size(), last);
        last = fx.particles().size();
    }
    EXPECT_TRUE(fx.particles().empty()) << "a lifetime of 2 s has passed";
    EXPECT_FALSE(fx.isPlaying());

    // Time scale 0 holds an effect.
    fx.play();
    w.run(0.1);
    const auto held = positions(fx);
    w.engine->time().timeScale = 0.0f;
    w.run(0.5);
    EXPECT_EQ(positions(fx), held);
}

TEST(ParticleEffectTest, OneRoundBurstsWithinTheCapAndColoursFollowAge) {
    TestWorld w;
    SceneObject& o = w.scene().createObject("Explosion");
    auto& fx = o.addComponent<ParticleEffect>();
    fx.stop();
    fx.loop = false;
    fx.duration = 0.5f;
    fx.rate = 0;
    fx.burstCount = 50;
    fx.maxParticles = 20;
    fx.lifetime = 1;
    fx.startColor = {1, 0.5f, 0, 1};
    fx.endColor = {0, 0, 0, 0};
    fx.play();
    fx.simulate(0.25f);
    EXPECT_EQ(fx.particles().size(), 20u);
    fx.simulate(0.3f);
    EXPECT_FALSE(fx.isEmitting()) << "one round of 0.5 s, then it stops by itself";
    EXPECT_EQ(fx.particles().size(), 20u) << "no second burst";
    const Particle& p = fx.particles().front();
    EXPECT_NEAR(p.age, 0.3f, 1e-6);
    EXPECT_NEAR(p.color.x, 0.7f, 1e-5);
    EXPECT_NEAR(p.color.w, 0.7f, 1e-5);
    fx.simulate(0.75f);
    EXPECT_TRUE(fx.particles().empty());
}

TEST(ParticleEffectTest, ParticlesStayInTheWorldWhenTheEmitterMoves) {
    TestWorld w;
    SceneObject& o = w.scene().createObject("Exhaust");
    o.transform().setLocalScale({5, 5, 5}); // a bigger object, a bigger effect
    auto& fx = o.addComponent<ParticleEffect>();
    fx.stop();
    fx.speed = 0;
    fx.rate = 0;
    fx.burstCount = 1;
    fx.size = 0.5f;
    fx.play();
    fx.simulate(0.1f);
    ASSERT_EQ(fx.particles().size(), 1u);
    EXPECT_EQ(fx.particles()[0].size, 2.5f);
    o.transform().setPosition({100, 0, 0});
    fx.simulate(0.1f);
    EXPECT_EQ(fx.particles()[0].position, glm::vec3(0, 0, 0));

    o.setActive(false); // switched off, it shows nothing
    EXPECT_TRUE(fx.particles().empty());
}

// Headless nothing draws particles and they are not moved; what the game reads of an effect (playing,
// emitting, how many particles and how old) goes exactly as when they are drawn.
TEST(ParticleEffectTest, UndrawnParticlesAgeEmitAndDieExactlyAsDrawnOnes) {
    struct Case {
        const char* name;
        bool loop;
        float duration, rate, lifetime;
        int burst, cap;
    };
    const Case cases[] = {
        {"looping smoke", true, 1.0f, 45.0f, 1.5f, 3, 1000},
        {"one-round explosion", false, 0.4f, 0.0f, 0.7f, 40, 1000},
        {"capped flames", true, 0.5f, 200.0f, 2.0f, 10, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestWorld w;
        ParticleEffect* fx[2];
        for (ParticleEffect*& f : fx) {
            f = &smoke(w, c.name, 3);
            f->loop = c.loop;
            f->duration = c.duration;
            f->rate = c.rate;
            f->lifetime = c.lifetime;
            f->burstCount = c.burst;
            f->maxParticles = c.cap;
            f->stop();
            f->play();
        }
        for (int frame = 0; frame < 300; ++frame) {
            if (frame == 200)
                for (ParticleEffect* f : fx)
                    f->stop();
            fx[0]->simulate(1.0f / 60, true);
            fx[1]->simulate(1.0f / 60, false);
            ASSERT_EQ(fx[0]->isEmitting(), fx[1]->isEmitting()) << "frame " << frame;
            ASSERT_EQ(fx[0]->isPlaying(), fx[1]->isPlaying()) << "frame " << frame;
            ASSERT_EQ(fx[0]->particles().size(), fx[1]->particles().size()) << "frame " << frame;
            for (std::size_t i = 0; i < fx[0]->particles().size(); ++i)
                ASSERT_EQ(fx[0]->particles()[i].age, fx[1]->particles()[i].age);
        }
        EXPECT_FALSE(fx[1]->isPlaying()) << "stopped 100 frames ago, every particle has died";
    }
}

// Weather is only looks: with no particles drawn it costs nothing, while the game's effects still
// emit (their counts and generators must go on as when drawn).
TEST(ParticleEffectTest, OnlyWhenDrawnEffectsIdleWhileNothingIsDrawn) {
    TestWorld w;
    ParticleEffect& rain = smoke(w, "rain", 1);
    rain.onlyWhenDrawn = true;
    ParticleEffect& fire = smoke(w, "fire", 1);
    w.engine->setParticlesDrawn(false);
    w.run(0.5);
    EXPECT_TRUE(rain.particles().empty());
    EXPECT_FALSE(fire.particles().empty());
    w.engine->setParticlesDrawn(true);
    w.run(0.5);
    EXPECT_FALSE(rain.particles().empty()) << "a window that draws particles shows it";
}

} // namespace
