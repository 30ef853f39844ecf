/*
 * Checks that UrlLauncher::open hands only http and https addresses to the browser, trimmed of
 * surrounding blanks and otherwise unchanged, and that it reports the right Outcome for each. Most
 * tests run under a UrlLauncher::TestSeam. The seam records what would be launched instead of
 * starting anything, and it can be told to make the launch fail. Seams nest, and the innermost one
 * still alive does the recording. The last test uses no seam: it puts an executable script named
 * xdg-open first on PATH and checks the exact arguments that script received.
 */
#include "framework/ui/UrlLauncher.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>

using namespace mv;
using Outcome = UrlLauncher::Outcome;

namespace {

// One row of the table: the name gtest shows, the raw input, the expected Outcome, and the single
// string the seam should have recorded.
struct AddressCase {
    const char* name;
    QString address;
    Outcome outcome;
    QString handedOver; // what the browser gets; empty when nothing is started
};

// gtest finds this overload by argument-dependent lookup and uses it to print a failing parameter,
// so reports show the case name rather than the struct's bytes.
void PrintTo(const AddressCase& c, std::ostream* out)
{
    *out << c.name;
}

class UrlLauncherAddressTest : public ::testing::TestWithParam<AddressCase> { };

TEST_P(UrlLauncherAddressTest, OnlyWebAddressesReachTheBrowserAndThenUnchanged)
{
    const AddressCase& c = GetParam();
    // While this seam lives, open records the address rather than starting a browser.
    UrlLauncher::TestSeam seam;
    EXPECT_EQ(UrlLauncher::open(c.address), c.outcome);
    // isWebAddress must agree with open: it is false exactly for refused cases, so a Failed launch
    // would still count as a web address.
    EXPECT_EQ(UrlLauncher::isWebAddress(c.address), c.outcome != Outcome::NotWebAddress);
    const QStringList expected = c.handedOver.isEmpty() ? QStringList() : QStringList { c.handedOver };
    EXPECT_EQ(seam.launched(), expected);
}

// Spaces, separators, command substitutions, pipes, backticks and quotes must all reach the
// browser byte for byte, so the launcher may not quote, escape or strip them.
const QString Metacharacters = QStringLiteral("http://wiki.example.org/a b;rm -rf ~&x=$(id)|`id`'\"<>");

INSTANTIATE_TEST_SUITE_P(Addresses, UrlLauncherAddressTest,
    ::testing::Values(AddressCase { "http", QStringLiteral("http://wiki.example.org/Sprint_5"),
                          Outcome::Launched, QStringLiteral("http://wiki.example.org/Sprint_5") },
        AddressCase { "https", QStringLiteral("https://wiki.example.org/?a=1&b=2#top"), Outcome::Launched,
            QStringLiteral("https://wiki.example.org/?a=1&b=2#top") },
        AddressCase { "scheme in capitals", QStringLiteral("HTTPS://X.ORG"), Outcome::Launched,
            QStringLiteral("HTTPS://X.ORG") },
        AddressCase {
            "bare scheme", QStringLiteral("http://"), Outcome::Launched, QStringLiteral("http://") },
        AddressCase { "surrounding blanks", QStringLiteral("  http://x.org \t"), Outcome::Launched,
            QStringLiteral("http://x.org") },
        AddressCase {
            "shell metacharacters travel as they are", Metacharacters, Outcome::Launched, Metacharacters },
        AddressCase { "ftp", QStringLiteral("ftp://files.example.org/"), Outcome::NotWebAddress, {} },
        AddressCase { "javascript", QStringLiteral("javascript:alert(1)"), Outcome::NotWebAddress, {} },
        AddressCase { "local file", QStringLiteral("file:///etc/passwd"), Outcome::NotWebAddress, {} },
        AddressCase {
            "scheme-like prefix", QStringLiteral("httpx://example.org"), Outcome::NotWebAddress, {} },
        AddressCase { "one slash", QStringLiteral("http:/example.org"), Outcome::NotWebAddress, {} },
        AddressCase { "no scheme", QStringLiteral("www.example.org"), Outcome::NotWebAddress, {} },
        AddressCase { "option-like", QStringLiteral("--help http://x.org"), Outcome::NotWebAddress, {} },
        AddressCase {
            "line break inside", QStringLiteral("http://x.org/\nrm -rf ~"), Outcome::NotWebAddress, {} },
        AddressCase { "direction override inside", QStringLiteral("http://x.org/") + QChar(0x202E),
            Outcome::NotWebAddress, {} },
        AddressCase { "short text", QStringLiteral("http:"), Outcome::NotWebAddress, {} },
        AddressCase { "empty", QString(), Outcome::NotWebAddress, {} }),
    [](const ::testing::TestParamInfo<AddressCase>& info) {
        // gtest parameter names may hold only letters, digits and underscores, so "scheme in
        // capitals" becomes "scheme_in_capitals". The cast avoids isalnum on a negative char.
        std::string name = info.param.name;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });

TEST(UrlLauncherTest, AFailedStartIsReported)
{
    UrlLauncher::TestSeam seam;
    // open must pass the seam's failure on as Failed rather than Launched.
    seam.setLaunchSucceeds(false);
    EXPECT_EQ(UrlLauncher::open(QStringLiteral("http://x.org")), Outcome::Failed);
}

TEST(UrlLauncherTest, SeamsNestAndTheInnermostRecords)
{
    UrlLauncher::TestSeam outer;
    {
        // While the inner seam exists it takes every launch; once it is destroyed, the outer seam
        // records again and never sees the inner address.
        UrlLauncher::TestSeam inner;
        UrlLauncher::open(QStringLiteral("http://inner.org"));
        EXPECT_EQ(inner.launched(), QStringList { QStringLiteral("http://inner.org") });
    }
    UrlLauncher::open(QStringLiteral("http://outer.org"));
    EXPECT_EQ(outer.launched(), QStringList { QStringLiteral("http://outer.org") });
}

// Without a seam the desktop's opener is started. A stand-in opener on the PATH
// writes down its arguments: the address must arrive as exactly one argument,
// byte for byte, with nothing a shell would have expanded.
TEST(UrlLauncherTest, TheOpenerGetsTheAddressAsItsOneArgument)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString record = dir.filePath(QStringLiteral("arguments"));
    // The script is only reached if the launcher looks up "xdg-open" by name through PATH.
    QFile opener(dir.filePath(QStringLiteral("xdg-open")));
    ASSERT_TRUE(opener.open(QIODevice::WriteOnly));
    // The script writes the argument count and the first argument on separate lines to a temporary
    // file, then renames it. The rename makes the record appear complete, so the poll below never
    // reads half a file.
    opener.write(QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '%1.tmp' && mv '%1.tmp' '%1'\n")
                     .arg(record)
                     .toUtf8());
    opener.close();
    // Without the owner's execute bit the start would fail and no record would appear.
    opener.setPermissions(opener.permissions() | QFileDevice::ExeOwner);

    const QByteArray previousPath = qgetenv("PATH");
    // The folder goes first so this script wins over any installed opener; the ':' separator
    // assumes a Unix-style PATH.
    qputenv("PATH", QDir::toNativeSeparators(dir.path()).toUtf8() + ':' + previousPath);
    // If any shell expanded this address, it would create the files pwned and pwned2 in the folder
    // and glob the trailing '*'.
    const QString address
        = QStringLiteral("http://x.org/$(touch %1/pwned);`touch %1/pwned2` *").arg(dir.path());
    const Outcome outcome = UrlLauncher::open(address);
    // PATH is restored before any assertion can end the test early.
    qputenv("PATH", previousPath);

    ASSERT_EQ(outcome, Outcome::Launched);
    // The opener runs on its own, so the test waits up to ten seconds for the record.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(record); }, 10000));
    QFile written(record);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // "1\n" followed by the address proves there was exactly one argument, identical to the input.
    EXPECT_EQ(QString::fromUtf8(written.readAll()), QStringLiteral("1\n") + address + QStringLiteral("\n"));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("pwned"))));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("pwned2"))));
}

} // namespace
