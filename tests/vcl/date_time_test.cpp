// The default date-time text under fixed locales. Locales other than C are built into
// a scratch directory with localedef when the system has not installed them.
#include "vcl/date_time.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <locale.h>
#include <vector>

#include "test_support.h"

namespace {

// Makes name the calling thread's locale while it lives; Ok() is false when the locale
// is neither installed nor buildable here.
class ThreadLocale {
public:
    explicit ThreadLocale(const std::string& name) {
        FLocale = ::newlocale(LC_ALL_MASK, name.c_str(), nullptr);
        if (!FLocale) FLocale = Build(name);
        if (FLocale) FPrevious = ::uselocale(FLocale);
    }
    ~ThreadLocale() {
        if (!FLocale) return;
        ::uselocale(FPrevious);
        ::freelocale(FLocale);
    }
    ThreadLocale(const ThreadLocale&) = delete;
    ThreadLocale& operator=(const ThreadLocale&) = delete;
    bool Ok() const { return FLocale != nullptr; }

private:
    // "de_DE.UTF-8" from the system's locale sources, into a directory kept for the
    // rest of the run and searched through LOCPATH.
    static locale_t Build(const std::string& name) {
        static ScratchDir built;
        std::string base = name.substr(0, name.find('.'));
        std::string cmd = "localedef -i " + base + " -f UTF-8 '" + built.File(name) + "' >/dev/null 2>&1";
        // Warnings give a non-zero status: whether the locale loads decides.
        [[maybe_unused]] const int status = std::system(cmd.c_str());
        ::setenv("LOCPATH", built.Path().c_str(), 1);
        locale_t loc = ::newlocale(LC_ALL_MASK, name.c_str(), nullptr);
        ::unsetenv("LOCPATH");
        return loc;
    }

    locale_t FLocale = nullptr;
    locale_t FPrevious = nullptr;
};

struct Case {
    std::tm moment;
    const char* text;
};

void ExpectTexts(const std::string& locale, const std::vector<Case>& cases) {
    ThreadLocale scoped(locale);
    if (!scoped.Ok()) GTEST_SKIP() << locale << " is not available";
    for (const Case& c : cases) {
        EXPECT_EQ(DefaultDateTimeText(c.moment), c.text)
            << locale << " " << c.moment.tm_hour << ":" << c.moment.tm_min << ":" << c.moment.tm_sec;
    }
}

TEST(DefaultDateTimeText, CLocale) {
    ExpectTexts("C", {
                         {Moment(2001, 3, 14, 10, 22, 5), "03/14/01 10:22:05"},
                         {Moment(2001, 3, 14, 0, 0, 0), "03/14/01"},
                         {Moment(2001, 3, 14, 0, 0, 1), "03/14/01 00:00:01"},
                         {Moment(2001, 3, 14, 0, 1, 0), "03/14/01 00:01:00"},
                         {Moment(2001, 3, 14, 12, 0, 0), "03/14/01 12:00:00"},
                         {Moment(2099, 12, 31, 23, 59, 59), "12/31/99 23:59:59"},
                     });
}

TEST(DefaultDateTimeText, GermanLocale) {
    ExpectTexts("de_DE.UTF-8", {
                                   {Moment(2001, 3, 14, 10, 22, 5), "14.03.2001 10:22:05"},
                                   {Moment(2001, 3, 15, 0, 0, 0), "15.03.2001"},
                               });
}

TEST(DefaultDateTimeText, TwelveHourLocale) {
    ExpectTexts("en_US.UTF-8", {
                                   {Moment(2001, 3, 14, 10, 22, 5), "03/14/2001 10:22:05 AM"},
                                   {Moment(2001, 3, 14, 22, 22, 5), "03/14/2001 10:22:05 PM"},
                                   {Moment(2001, 3, 14, 0, 0, 0), "03/14/2001"},
                               });
}

// en_IN's long time format ends in the time-zone name, which the text leaves out.
TEST(DefaultDateTimeText, TimeZoneNamesAreLeftOut) {
    std::tm moment = Moment(2001, 3, 14, 10, 22, 5);
    moment.tm_zone = "IST";
    ExpectTexts("en_IN.UTF-8", {{moment, "14/03/01 10:22:05 AM"}});
}

TEST(StripTimeZone, RemovesZoneFieldsAndTheirBlanks) {
    const std::pair<const char*, const char*> cases[] = {
        {"%T", "%T"},
        {"%I:%M:%S %p %Z", "%I:%M:%S %p"},
        {"%Z %I:%M:%S %p", "%I:%M:%S %p"},
        {"%H:%M:%S %z", "%H:%M:%S"},
        {"%%Z %T", "%%Z %T"},
        {"%Z", ""},
    };
    for (const auto& [format, expected] : cases) EXPECT_EQ(StripTimeZone(format), expected) << format;
}

TEST(SystemClock, GivesTheLocalTimeOfNow) {
    std::time_t before = std::time(nullptr);
    std::tm now = SystemClock().Now();
    std::time_t after = std::time(nullptr);
    std::time_t back = std::mktime(&now);
    EXPECT_GE(back, before);
    EXPECT_LE(back, after);
}

} // namespace
