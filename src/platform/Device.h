#pragma once
// Facts about the device the game asks for: the system language and the local date and time.
// Both can be fixed from the command line (--lang, --today) so that runs and tests repeat.

#include <optional>
#include <string>

namespace platform {

struct LocalDateTime {
    int year = 1970, month = 1, day = 1;
    int hour = 0, minute = 0, second = 0;

    // "YYYY-MM-DD", the one text form the game stores dates in.
    std::string isoDate() const;
    // Parses "YYYY-MM-DD" (a real calendar date) or "YYYY-MM-DDTHH:MM[:SS]"; nothing on any other text.
    static std::optional<LocalDateTime> parse(const std::string& text);
    // Days from 1970-01-01 (for comparing dates).
    long daysSinceEpoch() const;
    // The date `days` after 1970-01-01, at midnight.
    static LocalDateTime fromDaysSinceEpoch(long days);
    friend bool operator==(const LocalDateTime&, const LocalDateTime&) = default;
};

class Device {
public:
    // Language code of the system ("ru", "be", "en", ...): the first of LANGUAGE, LC_ALL, LC_MESSAGES
    // and LANG that is set, cut at '_', '.' or '@'; "en" when none is.
    static std::string systemLanguageFromEnvironment();

    const std::string& systemLanguage() const { return language_; }
    void setSystemLanguage(std::string code) { language_ = std::move(code); }

    // The local date and time now, or the fixed moment set by setToday (which keeps the clock
    // running from there, so times still advance within a run).
    LocalDateTime now() const;
    void setToday(const LocalDateTime& fixed);
    bool todayOverridden() const { return fixed_.has_value(); }

private:
    std::string language_ = systemLanguageFromEnvironment();
    std::optional<LocalDateTime> fixed_;
    double fixedAtSteadySeconds_ = 0;
};

} // namespace platform
