/*
 * Turns one notification into a pair of systemd user units, a timer and the service it starts, and
 * drives them through systemctl. Sending writes both files, reloads the user manager and then
 * enables the timer; cancelling goes the other way, disabling before the files are removed. Both
 * units have a fixed name, so there is one reminder at a time and a new one overwrites the old
 * files. Every systemctl call goes through the injected runner, and the answer to whether a user
 * session exists is asked once and kept.
 */
#include "services/SystemdNotifications.h"

#include <cstdlib>
#include <fcntl.h>
#include <fmt/format.h>
#include <fstream>
#include <spdlog/spdlog.h>
#include <sys/wait.h>
#include <unistd.h>

namespace services {

namespace fs = std::filesystem;

namespace {
// A relative or empty XDG_CONFIG_HOME is passed over in favour of HOME. With neither usable the
// path is empty, which available() treats as no place for units.
fs::path defaultUnitDir() {
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config == '/')
        return fs::path(config) / "systemd" / "user";
    if (const char* home = std::getenv("HOME"); home && *home)
        return fs::path(home) / ".config" / "systemd" / "user";
    return {};
}

// Carries no time zone, so systemd reads it as local time. Hour 9, minute 5, second 0 gives
// "09:05:00" after the date.
std::string calendarTime(const platform::LocalDateTime& t) {
    return fmt::format("{} {:02}:{:02}:{:02}", t.isoDate(), t.hour, t.minute, t.second);
}

bool onPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/local/bin:/usr/bin:/bin";
    for (std::size_t at = 0; at <= dirs.size();) {
        // The last entry has no colon after it, so its end is clamped to the string's size. For
        // "/usr/bin:/bin" the entries span 0 to 8 and 9 to 13; then at becomes 14, past the size
        // of 13, and the loop ends.
        const std::size_t end = std::min(dirs.find(':', at), dirs.size());
        std::error_code ec;
        if (end > at && fs::exists(fs::path(dirs.substr(at, end - at)) / program, ec))
            return true;
        at = end + 1;
    }
    return false;
}

bool writeFile(const fs::path& path, const std::string& text) {
    // Written beside the target and renamed over it, so systemd never reads a half-written unit
    // and a failed write leaves the earlier file in place.
    const fs::path part = path.string() + ".part";
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out << text;
        // Flushed explicitly because a full disk may show up only when the buffer is written out;
        // the block then closes the stream before the rename.
        if (!out.flush())
            return false;
    }
    std::error_code ec;
    fs::rename(part, path, ec);
    return !ec;
}
} // namespace

SystemdNotifications::SystemdNotifications(Options options)
    : unitDir_(options.unitDir.empty() ? defaultUnitDir() : std::move(options.unitDir)),
      icon_(std::move(options.icon)), run_(options.run ? std::move(options.run) : Runner(&runProgram)) {}

int SystemdNotifications::runProgram(const std::vector<std::string>& argv) {
    if (argv.empty())
        return 127;
    // The pointers borrow argv's strings, which outlive the exec. The list is built before the
    // fork, so the child need not allocate memory.
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    const pid_t pid = fork();
    if (pid < 0)
        return 127;
    if (pid == 0) {
        // Quiet: systemctl's complaints are turned into one line of the game's log by the caller.
        if (const int null = open("/dev/null", O_RDWR); null >= 0) {
            dup2(null, STDIN_FILENO);
            dup2(null, STDOUT_FILENO);
            dup2(null, STDERR_FILENO);
        }
        execvp(args[0], args.data());
        // Reached only when execvp fails. _exit skips the exit handlers and stream buffers the
        // child copied from the game.
        _exit(127);
    }
    int status = 0;
    // A signal can interrupt the wait, so EINTR tries again; giving up would leave the child
    // unreaped.
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR)
            return 127;
    // A child ended by a signal has no exit status and counts as 128, so callers see a failure.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
}

// The word 5% "off" becomes "5%% \"off\"": a percent sign would otherwise start a specifier, and a
// bare quote would end the word.
std::string SystemdNotifications::execWord(const std::string& word) {
    std::string out = "\"";
    for (const char c : word) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '%':
            out += "%%";
            break;
        case '$':
            out += "$$";
            break;
        default:
            out += c;
        }
    }
    return out + "\"";
}

int SystemdNotifications::systemctl(std::vector<std::string> args) {
    args.insert(args.begin(), {"systemctl", "--user"});
    return run_(args);
}

bool SystemdNotifications::available() {
    if (!available_) {
        // Asking for the environment succeeds only if the user manager answers. The result is
        // cached, so the probe and its log line happen at most once per object.
        available_ = !unitDir_.empty() && systemctl({"show-environment"}) == 0;
        if (!*available_)
            spdlog::info("REMINDER: no systemd user session is running, so no reminder can be scheduled on "
                         "this desktop");
    }
    return *available_;
}

void SystemdNotifications::registerChannel(const NotificationChannel& channel) {
    spdlog::debug("REMINDER: channel {} ({}: {})", channel.id, channel.name, channel.description);
}

std::string SystemdNotifications::timerUnit(const Notification& n) const {
    std::string text = fmt::format("[Unit]\nDescription=Skyturn: {}\n\n[Timer]\nOnCalendar={}\n", n.title,
                                   calendarTime(n.fireTime));
    if (n.repeatDays > 0)
        text += fmt::format("OnUnitActiveSec={}d\n", n.repeatDays); // counted from each showing
    text += "Persistent=true\nAccuracySec=1min\n\n[Install]\nWantedBy=timers.target\n";
    return text;
}

std::string SystemdNotifications::serviceUnit(const Notification& n) const {
    std::string exec = "notify-send " + execWord("--app-name=Skyturn");
    if (!icon_.empty())
        exec += " " + execWord("--icon=" + icon_);
    exec += " " + execWord(n.title) + " " + execWord(n.text);
    return fmt::format(
        "[Unit]\nDescription=Skyturn: show the reminder\n\n[Service]\nType=oneshot\nExecStart={}\n", exec);
}

void SystemdNotifications::cancelAll() {
    const fs::path timer = unitDir_ / (std::string(kUnitName) + ".timer");
    const fs::path service = unitDir_ / (std::string(kUnitName) + ".service");
    std::error_code ec;
    // With no unit file present nothing is run, so a start without an earlier reminder costs no
    // systemctl call.
    const bool had = !unitDir_.empty() && (fs::exists(timer, ec) || fs::exists(service, ec));
    if (!had)
        return;
    // Disabled while the timer file still exists, because systemctl needs the unit to find its
    // install links.
    if (available())
        systemctl({"disable", "--now", std::string(kUnitName) + ".timer"});
    fs::remove(timer, ec);
    fs::remove(service, ec);
    if (available())
        systemctl({"daemon-reload"});
    spdlog::info("REMINDER: the earlier reminder is removed");
}

void SystemdNotifications::send(const Notification& n) {
    if (!available())
        return;
    std::error_code ec;
    fs::create_directories(unitDir_, ec);
    const std::string timerName = std::string(kUnitName) + ".timer";
    if (ec || !writeFile(unitDir_ / (std::string(kUnitName) + ".service"), serviceUnit(n)) ||
        !writeFile(unitDir_ / timerName, timerUnit(n))) {
        spdlog::warn("REMINDER: cannot write the reminder's units in {}", unitDir_.string());
        return;
    }
    // The reload must come first: until then the manager knows only the units it read earlier.
    if (systemctl({"daemon-reload"}) != 0 || systemctl({"enable", "--now", timerName}) != 0) {
        spdlog::warn("REMINDER: systemctl --user refused the reminder's timer {}", timerName);
        return;
    }
    if (!onPath("notify-send"))
        spdlog::warn("REMINDER: notify-send (Debian package libnotify-bin) is missing: the reminder is "
                     "scheduled but shows only once it is installed");
    spdlog::info("REMINDER: \"{}\" scheduled for {}{}", n.title, calendarTime(n.fireTime),
                 n.repeatDays > 0 ? fmt::format(", then every {} days", n.repeatDays) : std::string());
}

} // namespace services
