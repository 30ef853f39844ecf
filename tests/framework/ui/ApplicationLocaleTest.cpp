#include "framework/ui/Application.h"

#include "framework/core/Value.h"
#include "support/CommaLocale.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

namespace {

// The environment and the C library's locale as they were, put back afterwards.
class SavedLocale {
public:
    SavedLocale()
        : m_cLocale(std::setlocale(LC_ALL, nullptr))
        , m_all(variable("LC_ALL"))
        , m_numeric(variable("LC_NUMERIC"))
    {
    }

    ~SavedLocale()
    {
        restore("LC_ALL", m_all);
        restore("LC_NUMERIC", m_numeric);
        std::setlocale(LC_ALL, m_cLocale.c_str());
    }

private:
    static std::optional<std::string> variable(const char* name)
    {
        const char* value = std::getenv(name);
        return value ? std::optional<std::string>(value) : std::nullopt;
    }

    static void restore(const char* name, const std::optional<std::string>& value)
    {
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }

    std::string m_cLocale;
    std::optional<std::string> m_all;
    std::optional<std::string> m_numeric;
};

// A desktop whose language writes decimals with a comma must not change the numbers
// the program writes into SQL or reads back from text.
TEST(ApplicationLocale, TheCLibraryKeepsThePointForNumbersUnderACommaLanguage)
{
    const SavedLocale saved;
    const mv::test::CommaLocale comma;
    if (!comma.built() || !std::setlocale(LC_NUMERIC, mv::test::CommaLocale::name))
        GTEST_SKIP() << "no locale with a decimal comma can be made here";
    unsetenv("LC_ALL");
    setenv("LC_NUMERIC", mv::test::CommaLocale::name, 1);

    mv::Application::setDefaultCharsetUtf8();

    char written[16];
    std::snprintf(written, sizeof written, "%.1f", 12.5);
    EXPECT_STREQ(written, "12.5");
    EXPECT_EQ(mv::Value(QStringLiteral("12.5")).toDouble(), 12.5);
}

} // namespace
