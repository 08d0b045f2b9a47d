#pragma once
// The sound registry: every sound effect of the game is played and stopped by name through the one
// live AudioManager. The first registry a scene places becomes the instance and survives scene
// loads; a registry placed later (the menu or the battle loaded again) removes its own object, so
// each name keeps exactly one source and playing it again restarts it instead of layering copies.
// Looping sounds (engines, sirens) belong to the scene that started them: a scene change stops them,
// while a one-shot such as the click of the button that changed the scene plays out.

#include "game/Sound.h"
#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Reflection.h"
#include "platform/audio/AudioSource.h"

#include <array>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace frontend {

// Every name the game's code plays or stops; the registry's prefab registers each of them.
inline constexpr std::array<std::string_view, 22> kSoundNames = {
    "bombaPadaet",
    "bulletShoot",
    "bulletShoot2",
    "electro1",
    "isrebPolet",
    "istrFwd",
    "megaVzriv",
    "planePike",
    "playerAirplaneForward",
    "playerAirplaneStart",
    "propellerIntroAnim1",
    "puskRaketi",
    "shlagbaumDestroy",
    "sirenaAirport",
    "tankMotor",
    "tankShoot",
    "tankTurretMove",
    "teploZashita",
    "vzrivBig1",
    "vzrivSmall1",
    "vzrivStarogoDoma",
    "zatvor",
};

// One named sound of the registry, filled in by the scene set-up.
struct Sound {
    std::string name;    // what callers pass to Play / Stop; compared exactly, case included
    std::string clip;    // <clip>.wav in the engine's sound folders
    std::string mixer;   // mixer group it plays through; empty: Master
    float volume = 1.0f; // 0..1, linear, before the mixer
    float pitch = 1.0f;  // playback speed; 2 is an octave up
    bool loop = false;   // repeats until stopped (engine drones, sirens)
    platform::Ref<platform::AudioSource> source; // made by the registry when it wakes, never by the scene
};

class AudioManager : public game::SoundRegistry {
public:
    static constexpr const char* typeName = "AudioManager";
    static void reflect(platform::TypeBuilder<AudioManager>& t);

    // The live registry; empty until the first one wakes and again once it is destroyed.
    static platform::Ref<AudioManager> instance() { return instance_; }

    // Mission 4 progress across reloads of the battle scene; never stored, 0 at process start.
    static inline int M4WavesCompleted = 0;      // waves won so far
    static inline int M4BulletsUsedForBonus = 0; // airport turret bullets fired this attempt

    std::vector<Sound> sounds; // in the scene set-up's order; the first record of a name wins

    // Start (or restart) / silence the first sound of that name. An unknown name does nothing.
    // Neither looks at the enabled flag: pausing the game disables this component, not its sounds.
    void Play(std::string_view sound) override;
    void Stop(std::string_view sound) override;
    // Stop for every record, in order.
    void stopAll() override;

    void awake() override;

private:
    // Stops every looping sound; run when the scene changes.
    void stopLoops();
    // The source of the first record named `sound`, empty (and logged once) when there is none.
    platform::Ref<platform::AudioSource> sourceOf(std::string_view sound);

    static platform::Ref<AudioManager> instance_;
    std::set<std::string, std::less<>> reportedUnknown_; // names already logged as missing
};

} // namespace frontend

namespace platform {

// A sound record in a content file: {"name", "clip", "mixer", "volume", "pitch", "loop"}; name and
// clip are required, the rest default as in Sound.
template <> struct FieldTraits<frontend::Sound> {
    static constexpr const char* kind = "sound record";
    static bool read(const json& v, frontend::Sound& out, const RefResolver& r, std::string& err);
    static json write(const frontend::Sound& v);
    static void remap(frontend::Sound& v, const Remapper& m);
};

} // namespace platform
