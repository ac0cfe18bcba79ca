#pragma once
// Local date and time: the clock the program reads and the platform's default text
// for a moment (what log lines are stamped with).
#include <ctime>
#include <string>

// Where the current local time comes from. Production uses SystemClock; tests pass a
// clock that returns fixed moments.
struct Clock {
    virtual ~Clock() = default;
    virtual std::tm Now() const = 0; // local time, broken down
};

// The system's local time (localtime_r of the current second).
struct SystemClock final : Clock {
    std::tm Now() const override;
};

// The default date-time text of a moment in the current LC_TIME locale (the thread's
// locale if one is set with uselocale, else the global one): the locale's short date
// (D_FMT), then, unless hour, minute and second are all zero, one space and the locale's
// long time (T_FMT) with any time-zone field (%Z, %z) left out. E.g. "14.03.2001 10:22:05"
// in de_DE, "03/14/01 10:22:05" in C, "14.03.2001" at midnight.
//
// The program calls setlocale(LC_ALL, "") once at start, so the user's settings apply.
std::string DefaultDateTimeText(const std::tm& moment);

// T_FMT-style format without its time-zone fields and the blanks that separated them.
// Exposed for the tests; "%%Z" (a literal "%Z") is kept.
std::string StripTimeZone(const std::string& format);
