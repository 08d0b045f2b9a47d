/*
 * Answers what the local time and the system language are, and does the calendar arithmetic behind
 * the dates. Text becomes a LocalDateTime through parse, which rejects impossible dates, and day
 * counts convert both ways for comparing. The clock reads system time until setToday pins a
 * moment; from then on it adds steady-clock seconds to that moment.
 */
#include "platform/Device.h"

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <fmt/format.h>

namespace platform {

namespace {
bool isLeap(int y) {
    // Century years are leap only when divisible by 400: 2000 is, 1900 is not.
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}
// The month must be 1 to 12, as it indexes the table; parse checks that first.
int daysInMonth(int y, int m) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && isLeap(y) ? 29 : days[m - 1];
}
double steadySeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}
} // namespace

std::string LocalDateTime::isoDate() const {
    // Zero padding makes text order match date order for years 0 to 9999.
    return fmt::format("{:04}-{:02}-{:02}", year, month, day);
}

namespace {
// The number written by the digits text[at, at + n), or -1 when any of them is not a digit.
int digits(const std::string& text, std::size_t at, std::size_t n) {
    if (at + n > text.size())
        return -1;
    int v = 0;
    for (std::size_t i = at; i < at + n; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return -1;
        v = v * 10 + (text[i] - '0');
    }
    return v;
}
} // namespace

std::optional<LocalDateTime> LocalDateTime::parse(const std::string& text) {
    // YYYY-MM-DD, then optionally T (or a space) and HH:MM or HH:MM:SS.
    if (text.size() < 10 || text[4] != '-' || text[7] != '-')
        return std::nullopt;
    LocalDateTime d;
    d.year = digits(text, 0, 4);
    d.month = digits(text, 5, 2);
    d.day = digits(text, 8, 2);
    // A -1 from digits fails these lower bounds too, so non-digits need no separate test.
    if (d.year < 1 || d.month < 1 || d.month > 12 || d.day < 1 || d.day > daysInMonth(d.year, d.month))
        return std::nullopt;
    // A date alone keeps the default time, 00:00:00.
    if (text.size() == 10)
        return d;
    const bool withSeconds = text.size() == 19;
    if ((text.size() != 16 && !withSeconds) || (text[10] != 'T' && text[10] != ' ') || text[13] != ':' ||
        (withSeconds && text[16] != ':'))
        return std::nullopt;
    d.hour = digits(text, 11, 2);
    d.minute = digits(text, 14, 2);
    d.second = withSeconds ? digits(text, 17, 2) : 0;
    if (d.hour < 0 || d.hour > 23 || d.minute < 0 || d.minute > 59 || d.second < 0 || d.second > 59)
        return std::nullopt;
    return d;
}

long LocalDateTime::daysSinceEpoch() const {
    // Days from civil, after Howard Hinnant's algorithm.
    const int y = year - (month <= 2 ? 1 : 0);
    // Rounds down for negative years as well: -1 gives era -1, leaving yoe at 399.
    const long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = static_cast<unsigned>((153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1);
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // For 1970-01-01, era 4 and doe 135080 give 584388 + 135080 - 719468 = 0.
    return era * 146097 + static_cast<long>(doe) - 719468;
}

LocalDateTime LocalDateTime::fromDaysSinceEpoch(long days) {
    // Civil from days, the inverse of the above.
    const long z = days + 719468;
    const long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Months since March: day 306 gives mp 10, which becomes January, and the year below goes up
    // by one.
    const unsigned mp = (5 * doy + 2) / 153;
    LocalDateTime d;
    d.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    d.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    d.year = static_cast<int>(static_cast<long>(yoe) + era * 400 + (d.month <= 2 ? 1 : 0));
    return d;
}

std::string Device::systemLanguageFromEnvironment() {
    for (const char* var : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        if (!v || !*v)
            continue;
        std::string code(v);
        // LANGUAGE may list several ("ru:en"); the first is the wish.
        code = code.substr(0, code.find(':'));
        // Keeps the bare language: "ru_RU.UTF-8" becomes "ru".
        code = code.substr(0, code.find_first_of("_.@"));
        // "C" and "POSIX" name no language, so the next variable is tried. This runs before
        // lowercasing, which would hide both names.
        if (code.empty() || code == "C" || code == "POSIX")
            continue;
        for (char& ch : code)
            ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        return code;
    }
    return "en";
}

LocalDateTime Device::now() const {
    std::time_t t;
    if (fixed_) {
        // Run the clock on from the fixed moment.
        std::tm tm{};
        tm.tm_year = fixed_->year - 1900;
        tm.tm_mon = fixed_->month - 1;
        tm.tm_mday = fixed_->day;
        tm.tm_hour = fixed_->hour;
        tm.tm_min = fixed_->minute;
        tm.tm_sec = fixed_->second;
        // Negative lets mktime work out whether daylight saving applies at that date.
        tm.tm_isdst = -1;
        // The steady clock keeps the elapsed time right even if the system clock is changed during
        // the run.
        t = std::mktime(&tm) + static_cast<std::time_t>(steadySeconds() - fixedAtSteadySeconds_);
    } else {
        t = std::time(nullptr);
    }
    std::tm local{};
    localtime_r(&t, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

void Device::setToday(const LocalDateTime& fixed) {
    fixed_ = fixed;
    // Paired with fixed_: now() measures elapsed time from this reading, so both must be set
    // together.
    fixedAtSteadySeconds_ = steadySeconds();
}

} // namespace platform
