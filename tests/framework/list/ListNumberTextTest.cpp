#include "framework/ui/list/ListNumberText.h"
#include "framework/core/Value.h"

#include "support/CommaLocale.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <ostream>
#include <string>

namespace {

struct NumberCase {
    const char* name;
    double value;
    const char* shown;
};

void PrintTo(const NumberCase& c, std::ostream* out)
{
    *out << c.name;
}

class ListNumberText : public ::testing::TestWithParam<NumberCase> { };

TEST_P(ListNumberText, ShowsAtMostSixDecimalsWithoutTrailingZeros)
{
    EXPECT_EQ(mv::listNumberText(GetParam().value).toStdString(), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Numbers, ListNumberText,
    ::testing::Values(NumberCase { "Whole", 3, "3" }, NumberCase { "Half", 12.5, "12.5" },
        NumberCase { "Third", 8.0 / 3, "2.666667" }, NumberCase { "Negative", -1.25, "-1.25" },
        NumberCase { "TinyRoundsToZero", 4e-7, "0" },
        // A sum of hours a hair below zero is zero to the user, not "-0".
        NumberCase { "TinyNegativeRoundsToZero", -4e-7, "0" }, NumberCase { "NegativeZero", -0.0, "0" },
        NumberCase { "Null", mv::NullDouble, "" }),
    [](const auto& info) { return std::string(info.param.name); });

// The program takes the C library's number rules from the desktop's language, as
// every Qt program does on Linux; a list number must still follow only the list's
// own language, whatever decimal mark the C library was given.
class ListNumberTextUnderACommaLocale : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!m_comma.built())
            GTEST_SKIP() << "localedef cannot build a locale here";
        m_numeric = std::setlocale(LC_NUMERIC, nullptr);
        if (!std::setlocale(LC_NUMERIC, mv::test::CommaLocale::name))
            GTEST_SKIP() << "the comma locale cannot be set";
        m_language = QLocale();
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    }

    void TearDown() override
    {
        if (!m_numeric.empty())
            std::setlocale(LC_NUMERIC, m_numeric.c_str());
        QLocale::setDefault(m_language);
    }

private:
    mv::test::CommaLocale m_comma;
    std::string m_numeric;
    QLocale m_language;
};

TEST_F(ListNumberTextUnderACommaLocale, ShowsTheListsDecimalMarkWithoutTrailingZeros)
{
    char mark[8];
    std::snprintf(mark, sizeof mark, "%.1f", 0.5);
    ASSERT_STREQ(mark, "0,5") << "the C library does not use the comma";
    EXPECT_EQ(mv::listNumberText(10).toStdString(), "10");
    EXPECT_EQ(mv::listNumberText(12.5).toStdString(), "12,5");
    EXPECT_EQ(mv::listNumberText(8.0 / 3).toStdString(), "2,666667");
}

} // namespace
