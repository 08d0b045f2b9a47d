#pragma once
// A sound emitter on a scene object: one clip it plays, stops and pauses, plus any number of
// fire-and-forget one-shots. Playback runs in real time: a sound goes on, and ends on time, while
// the game is paused by a time scale of 0. Sounds are not placed in space; every source is heard
// at its volume through its mixer group.

#include "platform/Component.h"
#include "platform/Reflection.h"
#include "platform/audio/AudioBackend.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class AudioSource : public Component {
public:
    static constexpr const char* typeName = "AudioSource";
    static void reflect(TypeBuilder<AudioSource>& t);

    std::string clip;    // name under content/sounds/, without ".wav"; loaded when first played
    float volume = 1.0f; // 0..1, linear, before the mixer
    float pitch = 1.0f;  // playback speed 0.1..3, taken when a sound starts; 2 is an octave up, half as long
    bool loop = false;   // taken when play() starts the clip
    bool mute = false;   // keeps playing (and timing) at gain 0
    bool playOnAwake = true; // play() each time the source becomes enabled (at the frame's audio update)
    std::string
        outputGroup; // mixer group ("Music", "Sounds"): the mixer owning it sets its gain; empty: unmixed

    // Starts the clip from the beginning (restarts it when playing); resumes it when paused.
    void play();
    // Stops the clip and the one-shots.
    void stop();
    // Holds the clip and the one-shots where they are; play() or unPause() goes on.
    void pause();
    void unPause();
    // Plays another clip once over whatever plays, at volume times volumeScale. Does not count in
    // isPlaying(), and stop() ends it too.
    void playOneShot(std::string_view clipName, float volumeScale = 1.0f);

    // The clip is playing: started (or due to start on awake), not paused, not stopped, not run out (a
    // loop never runs out).
    bool isPlaying() const;
    bool isPaused() const { return main_ && main_->paused; }
    // Seconds into the clip (at its own speed, so up to its length), 0 when stopped.
    float time() const;

    void onEnable() override;
    void onDisable() override;

    // Called by the audio system once a frame: ends sounds whose clip has run out and passes volume,
    // mute and mixer changes on to the backend.
    void refresh();

private:
    struct Voice {
        VoiceId id = 0;                        // backend voice; 0 when the backend could not play it
        std::shared_ptr<const AudioClip> clip; // what plays
        float pitch = 1.0f;                    // speed it was started at
        float volumeScale = 1.0f;              // one-shot scale; 1 for the clip
        float gain = 0.0f;                     // last gain given to the backend
        bool loop = false;                     // repeats until stopped
        bool paused = false;                   // held by pause()
        double resumedAt = 0.0;                // real seconds when it last started or resumed
        double playedBefore = 0.0;             // real seconds it played before the last pause

        double elapsed(double now) const { return playedBefore + (paused ? 0.0 : now - resumedAt); }
        bool finished(double now) const;
    };

    // Loads a clip through the engine's cache; nullptr (logged once by the cache) when it fails.
    std::shared_ptr<const AudioClip> clipNamed(std::string_view name) const;
    double now() const;
    float gainFor(const Voice& v) const;
    std::string group() const; // the mixer group sounds go through, empty (unmixed) for an unknown one
    Voice startVoice(std::shared_ptr<const AudioClip> clip, float volumeScale, bool loop);
    void stopVoice(Voice& v) const;
    void setVoicePaused(Voice& v, bool paused) const;

    // Enabled with playOnAwake: the clip starts at the frame's audio update, once the components that
    // start this frame have set the mixers, so music a player silenced never sounds for a moment.
    bool awaitingPlay_ = false;
    std::optional<Voice> main_;       // the clip's voice, while it plays or is paused
    std::vector<Voice> oneShots_;     // one-shots still sounding
    mutable std::string warnedGroup_; // unknown group already logged for this source
};

} // namespace platform
