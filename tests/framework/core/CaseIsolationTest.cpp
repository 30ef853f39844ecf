// The test programs' own check between cases (tests/support), tested in the smallest program.
#include "support/CaseIsolation.h"

#include "framework/sql/Session.h"
#include "framework/ui/PromptSeam.h"

#include <QApplication>
#include <QDir>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// One kind of leftover a case can leave; the checker must fail the case, name the leftover and put
// it back.
struct LeftoverCase {
    const char* name;
    std::function<void()> change; // what the case leaves behind
    std::function<bool()> undone; // true once the change is taken back
    const char* named; // how the failure names it
};

void PrintTo(const LeftoverCase& c, std::ostream* out)
{
    *out << c.name;
}

// The running case, handed to the checker as if it were the case being watched.
const ::testing::TestInfo& thisCase()
{
    return *::testing::UnitTest::GetInstance()->current_test_info();
}

// The failures the checker reports around `change`, caught before they reach the real case.
std::vector<::testing::TestPartResult> failuresAround(const std::function<void()>& change)
{
    ::testing::TestPartResultArray failures;
    // INTERCEPT_ONLY_CURRENT_THREAD collects this thread's failures into the array until the
    // function returns.
    const ::testing::ScopedFakeTestPartResultReporter reporter(
        ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
    // OnTestStart takes the state, change alters it, and OnTestEnd compares and reports; the cases
    // expect the leftover to be undone by the end.
    CaseIsolation isolation;
    isolation.OnTestStart(thisCase());
    change();
    isolation.OnTestEnd(thisCase());
    std::vector<::testing::TestPartResult> reported;
    for (int i = 0; i < failures.size(); ++i)
        reported.push_back(failures.GetTestPartResult(i));
    return reported;
}

// The process as the first case found it; taken once the application exists.
struct Start {
    QString folder = QDir::currentPath();
    QLocale locale;
    QFont font = QApplication::font();
};
const Start& start()
{
    // A function static, so the state is taken on the first call and kept for every later case.
    static const Start taken;
    return taken;
}

class CaseIsolationLeftovers : public ::testing::TestWithParam<LeftoverCase> { };

TEST_P(CaseIsolationLeftovers, FailTheCaseAndAreUndone)
{
    // Called before any change so the baseline is the untouched process.
    start();
    const std::vector<::testing::TestPartResult> failures = failuresAround(GetParam().change);
    ASSERT_EQ(failures.size(), 1U);
    // Each leftover gives exactly one failure, and it is nonfatal.
    EXPECT_TRUE(failures[0].nonfatally_failed());
    const std::string message = failures[0].message();
    EXPECT_NE(message.find(GetParam().named), std::string::npos) << message;
    EXPECT_TRUE(GetParam().undone());
}

// Holds the shown window outside the lambdas so the undone check can reach it.
std::unique_ptr<QWidget> leftWindow;

INSTANTIATE_TEST_SUITE_P(Each, CaseIsolationLeftovers,
    ::testing::Values(
        LeftoverCase { "NewVariable", [] { setenv("MARVOLANE_ISOLATION_PROBE", "1", 1); },
            [] { return std::getenv("MARVOLANE_ISOLATION_PROBE") == nullptr; }, "the environment" },
        LeftoverCase { "RemovedVariable", [] { unsetenv("QT_QPA_PLATFORM"); },
            [] { return std::getenv("QT_QPA_PLATFORM") != nullptr; }, "the environment" },
        LeftoverCase { "WorkingFolder", [] { QDir::setCurrent(QDir::tempPath()); },
            [] { return QDir::currentPath() == start().folder; }, "the working folder" },
        LeftoverCase { "Locale", [] { QLocale::setDefault(QLocale(QLocale::German)); },
            [] { return QLocale() == start().locale; }, "the default locale" },
        LeftoverCase { "Font",
            [] {
                QFont big = start().font;
                // Seven points larger, so the font differs from the one at the start.
                big.setPointSize(start().font.pointSize() + 7);
                QApplication::setFont(big);
            },
            [] { return QApplication::font() == start().font; }, "the application font" },
        LeftoverCase { "Window",
            [] {
                // In the check, std::exchange takes the window out of leftWindow, so it is deleted
                // once isVisible has been read.
                leftWindow = std::make_unique<QWidget>();
                leftWindow->setWindowTitle(QStringLiteral("Forgotten"));
                leftWindow->show();
            },
            [] { return !std::exchange(leftWindow, nullptr)->isVisible(); },
            "QWidget \"Forgotten\", shown" }),
    [](const ::testing::TestParamInfo<LeftoverCase>& info) { return std::string(info.param.name); });

TEST(CaseIsolation, AWindowDeletedLaterAndAnUnchangedCasePass)
{
    const std::vector<::testing::TestPartResult> failures
        = failuresAround([] { (new QWidget)->deleteLater(); });
    EXPECT_TRUE(failures.empty());
}

TEST(CaseIsolation, ASeamStillAnsweringFailsTheCaseAndOneGoneDoesNot)
{
    std::unique_ptr<mv::PromptSeam> kept;
    const std::vector<::testing::TestPartResult> failures
        = failuresAround([&] { kept = std::make_unique<mv::PromptSeam>(); });
    ASSERT_EQ(failures.size(), 1U);
    const std::string message = failures[0].message();
    EXPECT_NE(message.find("a test seam still answering"), std::string::npos) << message;
    // Once the seam is destroyed, the same check reports nothing.
    EXPECT_TRUE(failuresAround([&] { kept.reset(); }).empty());
}

TEST(CaseIsolation, TheDefaultSessionGoesBackWithoutAFailure)
{
    // The default before the case; after the checker runs, defaultSession must point there again.
    mv::Session* const none = &mv::Session::defaultSession();
    mv::Session session;
    const std::vector<::testing::TestPartResult> failures
        = failuresAround([&] { mv::Session::setDefault(&session); });
    EXPECT_TRUE(failures.empty());
    EXPECT_EQ(&mv::Session::defaultSession(), none);
}

} // namespace
