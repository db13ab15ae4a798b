// CommaLocale.h: runs part of a test under a locale that writes numbers with a decimal
// comma, as the widget toolkit sets the C library's locale from a player's environment.
// tools/test.sh makes the locale; a machine without it fails such a test, which would
// otherwise pass without showing anything.
#pragma once
#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace testing_support {

class CCommaLocale {
public:
    static constexpr const char* kName = "de_DE.UTF-8";

    CCommaLocale() : saved(std::setlocale(LC_ALL, nullptr))
    {
        active = std::setlocale(LC_ALL, kName) != nullptr && std::string(std::localeconv()->decimal_point) == ",";
    }
    ~CCommaLocale() { std::setlocale(LC_ALL, saved.c_str()); }
    CCommaLocale(const CCommaLocale&) = delete;
    CCommaLocale& operator=(const CCommaLocale&) = delete;

    // Whether the locale is in force; false when the machine does not have it.
    bool active = false;

private:
    std::string saved;
};

// Runs BODY in the locale the test started in, then again under the comma locale.
template <class Body>
void inBothLocales(Body&& body)
{
    {
        SCOPED_TRACE("in the starting locale");
        body();
    }
    CCommaLocale comma;
    ASSERT_TRUE(comma.active) << "the locale " << CCommaLocale::kName << " is missing; tools/test.sh makes it";
    SCOPED_TRACE(std::string("under ") + CCommaLocale::kName);
    body();
}

}  // namespace testing_support
