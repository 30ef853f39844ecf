/*
 * Checks which leftovers beside the settings file a save through SettingsFile::store deletes. Each
 * case creates one file, folder or symbolic link, back-dates it with lutimes and saves a default
 * window. The entry must then be gone only for an old regular file named as the settings file's
 * own temporary: its name, a dot, six letters or digits, then .tmp. A last test saves through a
 * symbolic link: the link must stay a link, and the file it points to must receive the data and
 * keep its permission bits.
 */
#include "SampleSettings.h"

#include "framework/serial/SettingsFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

using mv::SettingsFile;
using serialtest::SampleMainWindow;
using namespace Qt::StringLiterals;

namespace {

enum class Kind { File, Folder, Link };

// Something lying beside Marvolane.cfg when the settings are saved.
struct LeftoverCase {
    const char* name;
    const char* fileName;
    Kind kind;
    // How far back the entry's times are set. 0 leaves them at now, as for a save still in
    // progress.
    int ageSeconds;
    bool removed;
};

void PrintTo(const LeftoverCase& c, std::ostream* out)
{
    *out << c.name;
}

constexpr int hour = 3600;

// Each name that must survive differs from a temporary in one way: five or seven suffix
// characters, a punctuation mark, another file's name, or no dot before the suffix.
const LeftoverCase leftoverCases[] = {
    { "OldTemporaryOfACrashedSave", "Marvolane.cfg.a1B2c3.tmp", Kind::File, hour, true },
    { "OldTemporaryOfDigitsOnly", "Marvolane.cfg.123456.tmp", Kind::File, 30 * 24 * hour, true },
    { "FreshTemporaryOfASaveInProgress", "Marvolane.cfg.a1B2c3.tmp", Kind::File, 0, false },
    { "FiveCharacterSuffix", "Marvolane.cfg.a1B2c.tmp", Kind::File, hour, false },
    { "SevenCharacterSuffix", "Marvolane.cfg.a1B2c3d.tmp", Kind::File, hour, false },
    { "SuffixWithAPunctuationMark", "Marvolane.cfg.a1-2c3.tmp", Kind::File, hour, false },
    { "AnotherFilesTemporary", "Other.cfg.a1B2c3.tmp", Kind::File, hour, false },
    { "NoDotBeforeTheSuffix", "Marvolane.cfga1B2c3.tmp", Kind::File, hour, false },
    { "AFolderNamedLikeATemporary", "Marvolane.cfg.a1B2c3.tmp", Kind::Folder, hour, false },
    { "ALinkNamedLikeATemporary", "Marvolane.cfg.a1B2c3.tmp", Kind::Link, hour, false },
    // Copies the user keeps beside the file, under names of six letters or digits.
    { "TheUsersBackupCopy", "Marvolane.cfg.backup", Kind::File, 30 * 24 * hour, false },
    { "TheUsersDatedCopy", "Marvolane.cfg.261215", Kind::File, 30 * 24 * hour, false },
};

class SettingsLeftovers : public ::testing::TestWithParam<LeftoverCase> {
protected:
    QString pathOf(const char* fileName) const { return home.path() + u'/' + QString::fromUtf8(fileName); }

    // Each case gets a fresh directory, removed together with the fixture.
    QTemporaryDir home;
};

void makeOlder(const QString& path, int seconds)
{
    // Sets both access and modification time to now minus the age. lutimes changes a link itself
    // and not the file it names, so a dangling link can be back-dated too.
    const timeval when { std::time(nullptr) - seconds, 0 };
    const timeval times[] = { when, when };
    ASSERT_EQ(::lutimes(QFile::encodeName(path).constData(), times), 0);
}

TEST_P(SettingsLeftovers, TheNextSaveRemovesOnlyOldTemporariesOfItsOwn)
{
    const LeftoverCase& leftover = GetParam();
    ASSERT_TRUE(home.isValid());
    const QString path = pathOf(leftover.fileName);
    switch (leftover.kind) {
    case Kind::File: {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("half a settings file");
        break;
    }
    case Kind::Folder:
        ASSERT_TRUE(QDir().mkdir(path));
        break;
    case Kind::Link:
        // The link points at a name that does not exist, so only the link itself is there to be
        // removed.
        ASSERT_TRUE(QFile::link(pathOf("elsewhere"), path));
        break;
    }
    makeOlder(path, leftover.ageSeconds);

    SampleMainWindow window;
    ASSERT_TRUE(SettingsFile(pathOf("Marvolane.cfg")).store(window.serializer()));

    // QFileInfo::exists follows links and is false for a dangling one, so isSymLink is needed to
    // see a link that is still present.
    EXPECT_EQ(QFileInfo(path).exists() || QFileInfo(path).isSymLink(), !leftover.removed);
    EXPECT_TRUE(QFileInfo::exists(pathOf("Marvolane.cfg")));
}

INSTANTIATE_TEST_SUITE_P(Leftovers, SettingsLeftovers, ::testing::ValuesIn(leftoverCases),
    [](const ::testing::TestParamInfo<LeftoverCase>& info) { return std::string(info.param.name); });

TEST(SettingsFileTest, ASaveThroughALinkReplacesTheLinkedFileAndKeepsItsMode)
{
    QTemporaryDir home;
    const QString real = home.path() + u"/dotfiles.cfg"_s;
    const QString link = home.path() + u"/Marvolane.cfg"_s;
    {
        QFile file(real);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // Mode 0600 is set on the real file so that the check below can tell it was kept through the
    // save.
    ASSERT_EQ(::chmod(QFile::encodeName(real).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(real, link));

    SampleMainWindow window;
    ASSERT_TRUE(SettingsFile(link).store(window.serializer()));

    // The save must write to the file the link names and leave the link itself in place.
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_GT(QFileInfo(real).size(), 0);
    struct stat info { };
    ASSERT_EQ(::stat(QFile::encodeName(real).constData(), &info), 0);
    // The 07777 mask keeps the permission, set-user, set-group and sticky bits, and drops the file
    // type bits.
    EXPECT_EQ(info.st_mode & 07777, 0600u);
}

} // namespace
