#pragma once
// Local notifications on a Linux desktop: the reminder becomes a systemd user timer whose service
// shows a freedesktop notification (notify-send), so it fires while the game is closed, and the next
// start of the game replaces it. Where no systemd user session runs, the log says so and nothing is
// scheduled. Channels have no counterpart on the desktop; their names are only logged.

#include "services/LocalNotifications.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace services {

class SystemdNotifications : public LocalNotifications {
public:
    // Runs a program with its arguments (argv[0] looked up on PATH), returns its exit status (127 when
    // it cannot be started).
    using Runner = std::function<int(const std::vector<std::string>& argv)>;

    struct Options {
        std::filesystem::path unitDir; // empty: $XDG_CONFIG_HOME/systemd/user or ~/.config/systemd/user
        std::string icon;              // path or icon name the notification shows
        Runner run;                    // empty: really run it
    };

    static constexpr const char* kUnitName = "skyturn-reminder";

    explicit SystemdNotifications(Options options);

    void registerChannel(const NotificationChannel& channel) override;
    void cancelAll() override;
    void send(const Notification& notification) override;

    const std::filesystem::path& unitDir() const { return unitDir_; }
    // The unit files as they are written for a notification (for tests and the log).
    std::string timerUnit(const Notification& n) const;
    std::string serviceUnit(const Notification& n) const;

    static int runProgram(const std::vector<std::string>& argv);
    // A word of an ExecStart= line: quoted, with systemd's specifier and variable characters escaped.
    static std::string execWord(const std::string& word);

private:
    bool available();
    int systemctl(std::vector<std::string> args);

    std::filesystem::path unitDir_;
    std::string icon_;
    Runner run_;
    std::optional<bool> available_;
};

} // namespace services
