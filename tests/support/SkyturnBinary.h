/*
 * Starts a child process with both output streams sent to files, waits for it to end, then loads
 * those files into strings, so there is no pipe to fill up and stall the child. A test calls
 * runSkyturn and checks the Outcome; readReport parses a JSON file the same way for its fields.
 * Runs that share a folder overwrite each other's output.
 */
#pragma once
// Runs the real skyturn binary for integration tests: its exit code and output, and its report.

#include <algorithm>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <spawn.h>
#include <sstream>
#include <string>
#include <string_view>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace testing_support {

struct Outcome {
    // Stays -1 when the process could not be started, a value no finished run gives.
    int exitCode = -1;
    std::string out, err;
};

// Runs skyturn with these arguments, its output kept in files of `dir`; extraEnv ("NAME=value")
// is added to this process's environment for it.
inline Outcome runSkyturn(const std::vector<std::string>& args, const std::filesystem::path& dir,
                          const std::vector<std::string>& extraEnv = {}) {
    const std::string outFile = (dir / "stdout.txt").string(), errFile = (dir / "stderr.txt").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // `dir` must exist already: O_CREAT makes the file, not its folder.
    posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<std::string> all{SKYTURN_BINARY};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // Pointers are taken only once `all` is complete; adding to it later could move the strings
    // and leave argv dangling.
    for (std::string& a : all)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> env(extraEnv);
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(e.data());
    const auto overridden = [&](std::string_view entry) {
        // An inherited variable that extraEnv also names is left out, so the old value cannot
        // compete with the new one.
        const std::string_view name = entry.substr(0, entry.find('='));
        return std::any_of(extraEnv.begin(), extraEnv.end(),
                           [&](const std::string& e) { return e.substr(0, e.find('=')) == name; });
    };
    for (char** e = environ; *e; ++e)
        if (!overridden(*e))
            envp.push_back(*e);
    envp.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, SKYTURN_BINARY, &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    Outcome o;
    if (spawned != 0) {
        o.err = "cannot start " SKYTURN_BINARY;
        return o;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // Death by signal is reported the shell's way: SIGKILL (9) gives 137.
    o.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    const auto slurp = [](const std::string& f) {
        std::ifstream in(f);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    };
    o.out = slurp(outFile);
    o.err = slurp(errFile);
    return o;
}

inline nlohmann::json readReport(const std::filesystem::path& file) {
    std::ifstream in(file);
    // Parses without exceptions: a missing or malformed file gives a discarded value, which
    // is_discarded() tells.
    return nlohmann::json::parse(in, nullptr, false);
}

} // namespace testing_support
