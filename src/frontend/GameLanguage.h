#pragma once
// The language the front end's texts are shown in, decided from the device's system language each
// time a scene starts; it is never stored.

namespace platform {
class Engine;
}

namespace frontend {

enum class GameLanguage : int { RUS = 0, ENG = 1 };

// RUS on a Russian or Belarusian device, ENG on every other.
GameLanguage deviceLanguage(platform::Engine& engine);

} // namespace frontend
