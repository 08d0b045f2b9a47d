#pragma once
// Sound effects by name. Every sound effect of the game is played and stopped through the one live
// sound registry (the front end's AudioManager, kept across scene loads); game code calls playSound
// and stopSound here and needs no front-end header.

#include "platform/Component.h"
#include "platform/Object.h"

#include <string_view>

namespace game {

// What the game's code asks of the sound registry.
class SoundRegistry : public platform::Component {
public:
    // Start (or restart) / silence the first sound of that name. An unknown name does nothing.
    virtual void Play(std::string_view sound) = 0;
    virtual void Stop(std::string_view sound) = 0;
    // Stop for every sound.
    virtual void stopAll() = 0;

    // The live registry; empty until the first one wakes and again once it is destroyed.
    static platform::Ref<SoundRegistry> live() { return live_; }

protected:
    static void becomeLive(SoundRegistry& registry) { live_ = platform::Ref<SoundRegistry>(&registry); }

private:
    static inline platform::Ref<SoundRegistry> live_;
};

// Plays / stops a sound of the live registry by name; nothing without a registry.
void playSound(std::string_view sound);
void stopSound(std::string_view sound);

} // namespace game
