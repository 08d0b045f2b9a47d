#pragma once
// One number for the state a run ends in, so that a change which alters the simulation (a step, an
// order of updates, a compiler or its flags) is seen even where every test's own figures still hold.
//
// It covers what the run simulates, not every object of the scene: the bodies that moved (more than
// a centimetre from where they were when their scene started), those the run made (copies of
// prefabs) and the director's planes and vehicles, each with its pose and velocities; the director's
// report (state, counters, lists); the store; the scene and the game clock. Bodies at rest that the
// run never moved are left out, so content added elsewhere does not change it. Bodies are sorted by
// what is hashed, object keys are sorted, and no pointer or id enters it. Numbers are rounded
// (lengths to 0.1 mm, rotations to 1e-5) so that a last-bit difference of a floating-point library
// does not count, while a step of the simulation does.

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

namespace platform {
class Engine;
}

namespace host {

// Notes where the bodies of a scene that has just started are (the hosts call it before every frame;
// it does something once per scene load).
void noteSceneStart(platform::Engine& engine);

// What is hashed, as canonical JSON (for looking at a difference).
nlohmann::json worldState(platform::Engine& engine);
// FNV-1a (64 bits) of worldState's text.
std::uint64_t worldHash(platform::Engine& engine);
// The report's "worldHash" section: {"hash": 16 hex digits, "bodies": how many bodies it covers}.
nlohmann::json worldHashReport(platform::Engine& engine);

} // namespace host
