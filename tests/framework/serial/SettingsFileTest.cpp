/*
 * Checks SettingsFile, which derives the settings path from the home folder and the executable's
 * name and then stores or loads one serializer through that file, here with SampleMainWindow as
 * the content. Loads that find no file, a named pipe, a huge file, a damaged file or a rejected
 * file must return false and leave every field at its default. Stores that fail partway, or that
 * cannot create the folder, must return false and keep any old file. HomeVariable and
 * AddressSpaceLimit are scope guards that put the environment and the address-space limit back,
 * even when an assertion leaves a test early.
 */
#include "SampleSettings.h"
#include "support/FileSizeLimit.h"

#include "framework/serial/AtomicFile.h"
#include "framework/serial/FramedBlock.h"
#include "framework/serial/SettingsFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <optional>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using mv::SettingsFile;
using mv::test::FileSizeLimit;
using serialtest::SampleMainWindow;
using namespace Qt::StringLiterals;

namespace {

// Sets HOME for one test and puts the caller's value back afterwards.
class HomeVariable {
public:
    HomeVariable()
    {
        // Records whether HOME existed, so the destructor can unset it rather than set it to an
        // empty string.
        if (const char* home = std::getenv("HOME"))
            m_saved = home;
    }
    ~HomeVariable()
    {
        if (m_saved)
            setenv("HOME", m_saved->c_str(), 1);
        else
            unsetenv("HOME");
    }
    // Copying is deleted so that the saved value is restored once.
    HomeVariable(const HomeVariable&) = delete;
    HomeVariable& operator=(const HomeVariable&) = delete;

private:
    std::optional<std::string> m_saved;
};

QString accountHome()
{
    // Reads the home folder from the password database entry for the real user ID, so the result
    // does not depend on HOME.
    return QFile::decodeName(getpwuid(getuid())->pw_dir);
}

SampleMainWindow filledWindow()
{
    SampleMainWindow window;
    // Each value differs from SampleMainWindow's defaults, so sameAs shows that the load really
    // applied it. The null port checks that nullness survives the file.
    window.placement = { QRect(11, 22, 333, 444), QRect(0, 0, 800, 600), false, true };
    window.host = mv::Value::wide("db.example");
    window.port = mv::Value(mv::NullInt);
    window.user = mv::Value::wide("ann");
    window.sprints.columns = { { 1, 0.5, false }, { 0, 2.0, true }, { 2, 1.0, true } };
    window.sprints.sortColumn = 2;
    window.blocks.setBlock(u"StoryEdit"_s, "story block");
    return window;
}

} // namespace

TEST(SettingsFileTest, PathIsUnderTheHomeFolderNamedAfterTheExecutable)
{
    HomeVariable guard;
    setenv("HOME", "/home/someone", 1);
    // The test binary is serial_tests. The path is HOME/.upp/<title>/<title>.cfg.
    EXPECT_EQ(SettingsFile::executableTitle(), u"serial_tests"_s);
    EXPECT_EQ(SettingsFile::defaultPath(), u"/home/someone/.upp/serial_tests/serial_tests.cfg"_s);
}

TEST(SettingsFileTest, WithoutHomeTheAccountsHomeFolderIsUsed)
{
    HomeVariable guard;
    // An empty HOME counts the same as an unset one: both fall back to the account's home folder.
    setenv("HOME", "", 1);
    EXPECT_EQ(SettingsFile::homeFolder(), accountHome());
    unsetenv("HOME");
    EXPECT_EQ(SettingsFile::homeFolder(), accountHome());
    EXPECT_EQ(SettingsFile::defaultPath(), accountHome() + u"/.upp/serial_tests/serial_tests.cfg"_s);
}

TEST(SettingsFileTest, StoreCreatesFoldersAndFileWithTheirModesAndLoadsBack)
{
    QTemporaryDir home;
    const SettingsFile file(home.path() + u"/.upp/Marvolane/Marvolane.cfg"_s);
    SampleMainWindow written = filledWindow();
    // The umask is restored before ASSERT_TRUE, so a failed store cannot leave it changed for
    // later tests.
    const mode_t savedMask = umask(077);
    const bool stored = file.store(written.serializer());
    umask(savedMask);
    ASSERT_TRUE(stored);

    struct stat info { };
    ASSERT_EQ(stat(QFile::encodeName(home.path() + u"/.upp"_s).constData(), &info), 0);
    // Under umask 077 the folders still come out 0755, so their mode does not come from the umask
    // alone.
    EXPECT_EQ(info.st_mode & 07777, 0755u);
    ASSERT_EQ(stat(QFile::encodeName(home.path() + u"/.upp/Marvolane"_s).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0755u);
    ASSERT_EQ(stat(QFile::encodeName(file.path()).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0600u) << "a new file is 0644 narrowed by the umask";
    // Only the settings file remains in the folder; no file used while writing is left behind.
    EXPECT_EQ(
        QDir(home.path() + u"/.upp/Marvolane"_s).entryList(QDir::Files), QStringList { u"Marvolane.cfg"_s });

    SampleMainWindow read;
    ASSERT_TRUE(file.load(read.serializer()));
    EXPECT_TRUE(read.sameAs(written));
    EXPECT_TRUE(read.port.isNull());
}

TEST(SettingsFileTest, AMissingFileChangesNothing)
{
    QTemporaryDir home;
    SampleMainWindow window;
    EXPECT_FALSE(SettingsFile(home.path() + u"/none.cfg"_s).load(window.serializer()));
    EXPECT_TRUE(window.sameAs(SampleMainWindow()));
}

// Opening a named pipe waits for a writer, which at start-up keeps the window from ever
// showing. Here a writer stands by (the test's own reader lets it go when the pipe was
// left alone), so reading the pipe shows as settings loaded rather than as a hang.
TEST(SettingsFileTest, APipeInThePlaceOfTheFileIsNotReadAndTheDefaultsStay)
{
    // If the load opened the pipe, the writer thread would hand it valid settings, and loaded
    // would be true.
    QTemporaryDir home;
    const QString path = home.path() + u"/Marvolane.cfg"_s;
    const QByteArray fifo = QFile::encodeName(path);
    ASSERT_EQ(::mkfifo(fifo.constData(), 0644), 0);
    const QByteArray settings = mv::FramedBlock::store(filledWindow().serializer());
    std::thread writer([&fifo, &settings] {
        // Opening a pipe for writing blocks until a reader opens it, so this thread waits here
        // unless something opens the pipe.
        const int fd = ::open(fifo.constData(), O_WRONLY | O_CLOEXEC);
        if (fd >= 0) {
            [[maybe_unused]] const ssize_t written = ::write(fd, settings.constData(), settings.size());
            ::close(fd);
        }
    });

    SampleMainWindow window;
    const bool loaded = SettingsFile(path).load(window.serializer());

    // A non-blocking read open lets a writer still waiting in open go on, so join cannot hang once
    // the load has skipped the pipe.
    const int release = ::open(fifo.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    writer.join();
    if (release >= 0)
        ::close(release);
    EXPECT_FALSE(loaded);
    EXPECT_TRUE(window.sameAs(SampleMainWindow()));
}

// Keeps the process's address space within `extraBytes` of what it uses now, for as
// long as it lives: a machine with less memory than a file is large.
class AddressSpaceLimit {
public:
    explicit AddressSpaceLimit(rlim_t extraBytes)
    {
        getrlimit(RLIMIT_AS, &m_saved);
        rlimit limited = m_saved;
        // Sets the soft limit to the current size plus extraBytes; the hard limit stays as it was.
        limited.rlim_cur = addressSpaceInUse() + extraBytes;
        setrlimit(RLIMIT_AS, &limited);
    }
    ~AddressSpaceLimit() { setrlimit(RLIMIT_AS, &m_saved); }
    AddressSpaceLimit(const AddressSpaceLimit&) = delete;
    AddressSpaceLimit& operator=(const AddressSpaceLimit&) = delete;

private:
    static rlim_t addressSpaceInUse()
    {
        QFile statm(u"/proc/self/statm"_s);
        if (!statm.open(QIODevice::ReadOnly))
            return RLIM_INFINITY;
        // The first field of statm is the total program size in pages, which is multiplied by the
        // page size.
        return rlim_t(statm.readLine().split(' ').value(0).toULongLong()) * rlim_t(::sysconf(_SC_PAGESIZE));
    }

    rlimit m_saved {};
};

// A settings file is a few kilobytes; one of gigabytes (a file that happens to lie
// there, a disk error) must neither hold the start nor fail it for want of memory.
TEST(SettingsFileTest, AHugeFileLeavesTheDefaultsWithoutReadingItAll)
{
    QTemporaryDir home;
    const QString path = home.path() + u"/Marvolane.cfg"_s;
    QFile huge(path);
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
    // 2 GiB is four times the 512 MiB the limit below leaves free, so reading the whole file into
    // memory cannot succeed.
    ASSERT_TRUE(huge.resize(qint64(2) << 30)); // sparse: no disk is spent on it
    huge.close();

    SampleMainWindow window;
    bool loaded = true;
    {
        // The braces end the limit before the checks below run with normal memory. EXPECT_NO_THROW
        // checks that no exception, an allocation failure included, leaves load.
        const AddressSpaceLimit memory(rlim_t(512) << 20);
        EXPECT_NO_THROW(loaded = SettingsFile(path).load(window.serializer()));
    }
    EXPECT_FALSE(loaded);
    EXPECT_TRUE(window.sameAs(SampleMainWindow()));
}

TEST(SettingsFileTest, ADamagedFileLeavesEveryPartAtItsDefault)
{
    QTemporaryDir home;
    const QString path = home.path() + u"/damaged.cfg"_s;
    QByteArray bytes = mv::FramedBlock::store(filledWindow().serializer());
    // The named blocks' magic sits after placement, connection and three lists, so
    // those have all been read when the fault is met.
    const qsizetype magic = bytes.indexOf(serialtest::hex("7B 4D 67 7D"));
    ASSERT_GT(magic, 0);
    // Zeroing the magic's first byte fails the named-blocks table, the last of the parts read
    // before it.
    bytes[magic] = '\0';
    ASSERT_TRUE(mv::AtomicFile::write(path, bytes));

    SampleMainWindow window;
    EXPECT_FALSE(SettingsFile(path).load(window.serializer()));
    // The window still equals a fresh one, so nothing read before the fault reaches it.
    EXPECT_TRUE(window.sameAs(SampleMainWindow()));
}

TEST(SettingsFileTest, AWriteThatFailsAfterNBytesKeepsTheOldFile)
{
    QTemporaryDir home;
    const SettingsFile file(home.path() + u"/settings.cfg"_s);
    SampleMainWindow old;
    ASSERT_TRUE(file.store(old.serializer()));
    // The bytes of a store of the default window, to compare with after every failed store.
    const QByteArray oldBytes = *SettingsFile::readWhole(file.path());

    SampleMainWindow larger = filledWindow();
    larger.blocks.setBlock(u"SprintEdit"_s, QByteArray(4000, 's'));
    const qsizetype size = mv::FramedBlock::store(larger.serializer()).size();
    // The limits cover nothing written, one byte, a partial header, and one byte short of the
    // complete content, which the 4000-byte block makes larger than the old file.
    for (const rlim_t limit : { rlim_t { 0 }, rlim_t { 1 }, rlim_t { 100 }, rlim_t(size - 1) }) {
        bool stored = true;
        {
            FileSizeLimit full(limit);
            stored = file.store(larger.serializer());
        }
        EXPECT_FALSE(stored) << limit;
        EXPECT_EQ(SettingsFile::readWhole(file.path()), oldBytes) << limit;
        // The old file is still the only file in the folder after each failure.
        EXPECT_EQ(QDir(home.path()).entryList(QDir::Files), QStringList { u"settings.cfg"_s }) << limit;
    }
    // Without a limit the same store succeeds, so the failed attempts left nothing in its way.
    EXPECT_TRUE(file.store(larger.serializer()));
}

TEST(SettingsFileTest, AFolderThatCannotBeMadeFailsQuietly)
{
    QTemporaryDir home;
    // A plain file named .upp stands where the folder must be created, so creating the folder
    // fails and store returns false.
    QFile blocker(home.path() + u"/.upp"_s);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    SampleMainWindow window;
    EXPECT_FALSE(SettingsFile(home.path() + u"/.upp/Marvolane/Marvolane.cfg"_s).store(window.serializer()));
}

TEST(SettingsFileTest, ARejectedFileIsReplacedByTheDefaultsAtTheNextSave)
{
    for (const char* golden : { "wrong-magic.hex", "foreign-file.hex" }) {
        QTemporaryDir home;
        const SettingsFile file(home.path() + u"/Marvolane.cfg"_s);
        // goldenFile turns the hex text into bytes, and AtomicFile writes them as the existing
        // settings file.
        ASSERT_TRUE(mv::AtomicFile::write(file.path(), serialtest::goldenFile(golden))) << golden;
        SampleMainWindow window;
        EXPECT_FALSE(file.load(window.serializer())) << golden;
        ASSERT_TRUE(file.store(window.serializer())) << golden;
        // Storing the default window over a file that failed to load gives exactly the bytes of
        // first-start.hex.
        EXPECT_EQ(serialtest::spaced(*SettingsFile::readWhole(file.path())),
            serialtest::spaced(serialtest::goldenFile("first-start.hex")))
            << golden;
    }
}
