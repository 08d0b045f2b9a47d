/*
 * Parses raw bytes as a script and judges only failures: a parsed script passes, an escaped
 * exception is reported, and an error must start with file and line before checkMessage sees it.
 */
#include "FuzzChecks.h"
#include "battle/GameStatus.h"
#include "host/InputScript.h"

namespace fuzzing {

std::string inputScriptOnce(const std::uint8_t* data, std::size_t size) {
    // A static initialiser runs once per process, so the hooks stand before the first parse.
    static const bool probed = [] {
        // Scripts with "after" are read as in the game, where the battle's states are known.
        host::InputScript::setStateProbe([](platform::Engine&) { return std::string(); });
        host::InputScript::setStateCheck([](std::string_view name) {
            battle::GameStatus status{};
            return battle::parseEnum(name, status);
        });
        return true;
    }();
    (void)probed;
    const std::string text(reinterpret_cast<const char*>(data), size);
    host::InputScript script;
    std::string error;
    try {
        if (host::InputScript::parse(text, "fuzz.jsonl", script, error))
            return {};
    } catch (const std::exception& e) {
        return std::string("an exception escaped the parser: ") + e.what();
    }
    // "fuzz.jsonl:12: what is wrong"
    const std::string_view prefix = "fuzz.jsonl:";
    const std::size_t digitsEnd = error.find_first_not_of("0123456789", prefix.size());
    // For "fuzz.jsonl:12: x" the prefix is 11 bytes and digitsEnd is 13. The npos test must
    // precede the last compare, which throws on a position past the end.
    if (error.compare(0, prefix.size(), prefix) != 0 || digitsEnd == prefix.size() ||
        digitsEnd == std::string::npos || error.compare(digitsEnd, 2, ": ") != 0)
        return "an error without FILE:LINE: " + error.substr(0, 200);
    return checkMessage(error);
}

} // namespace fuzzing
