#include "framework/ui/list/ListNumberText.h"
#include "framework/core/Value.h"

#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <optional>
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
        if (!m_dir.isValid())
            GTEST_SKIP() << "no temporary folder";
        const QString source = m_dir.filePath(QStringLiteral("comma.def"));
        QFile definition(source);
        ASSERT_TRUE(definition.open(QIODevice::WriteOnly));
        definition.write("LC_NUMERIC\ndecimal_point \"<U002C>\"\nthousands_sep \"<U002E>\"\ngrouping 3\n"
                         "END LC_NUMERIC\n");
        definition.close();
        QProcess localedef;
        localedef.start(QStringLiteral("localedef"),
            { QStringLiteral("-c"), QStringLiteral("-i"), source, QStringLiteral("-f"),
                QStringLiteral("ANSI_X3.4-1968"), m_dir.filePath(QStringLiteral("comma")) });
        if (!localedef.waitForFinished()
            || !QFile::exists(m_dir.filePath(QStringLiteral("comma/LC_NUMERIC"))))
            GTEST_SKIP() << "localedef cannot build a locale here";
        m_numeric = std::setlocale(LC_NUMERIC, nullptr);
        setenv("LOCPATH", m_dir.path().toLocal8Bit().constData(), 1);
        if (!std::setlocale(LC_NUMERIC, "comma"))
            GTEST_SKIP() << "the comma locale cannot be set";
        m_language = QLocale();
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    }

    void TearDown() override
    {
        if (!m_numeric.empty())
            std::setlocale(LC_NUMERIC, m_numeric.c_str());
        if (m_path)
            setenv("LOCPATH", m_path->c_str(), 1);
        else
            unsetenv("LOCPATH");
        QLocale::setDefault(m_language);
    }

private:
    static std::optional<std::string> environment(const char* name)
    {
        const char* value = std::getenv(name);
        return value ? std::optional<std::string>(value) : std::nullopt;
    }

    QTemporaryDir m_dir;
    std::string m_numeric;
    const std::optional<std::string> m_path = environment("LOCPATH");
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
