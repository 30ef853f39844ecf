/*
 * Runs the built program end to end on a virtual X display. One test checks that it opens the
 * connection dialog, ends cleanly when that dialog is cancelled, and still writes its settings
 * file. The other writes a settings file holding a palette block, runs the program, and reads the
 * block back. Both tests run the program through runAndCancelTheConnection and skip when xvfb-run
 * or xdotool cannot be found. Each uses its own temporary folder as HOME, so the program reads and
 * writes settings only there.
 */
#include "framework/serial/FramedBlock.h"
#include "framework/serial/SampleSettings.h"
#include "framework/serial/SettingsFile.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

namespace {

// Starts the real program with the home folder given, on its own X display, waits
// for the connection dialog and presses Escape in it; the program must then end
// cleanly. Empty when it did, else what went wrong.
std::string runAndCancelTheConnection(const QString& home)
{
    // The script waits up to 20 seconds for a window titled exactly Connect Database and sends it
    // Escape. It then polls every tenth of a second, for about ten seconds, for the program to
    // end. Exit codes 3 and 4 name the step that failed, and wait passes on the program's own exit
    // status.
    const QString script = uR"(
"$MARVOLANE" &
pid=$!
wid=$(timeout 20 xdotool search --sync --name "^Connect Database$" | head -n 1)
[ -n "$wid" ] || { kill $pid; echo "no connection dialog"; exit 3; }
xdotool key --window "$wid" Escape
for i in $(seq 1 100); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
if kill -0 $pid 2>/dev/null; then kill $pid; echo "still running"; exit 4; fi
wait $pid
)"_qs;
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"MARVOLANE"_qs, QString::fromUtf8(MARVOLANE_BINARY));
    environment.insert(u"HOME"_qs, home);
    // Removing this variable keeps a platform chosen for the test process from reaching the
    // program, so it opens its windows on the xvfb display.
    environment.remove(u"QT_QPA_PLATFORM"_qs);
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    // -a picks a free display number; -s hands the server a 1024x768 screen at depth 24 and turns
    // off its TCP listener.
    process.start(u"xvfb-run"_qs,
        { u"-a"_qs, u"-s"_qs, u"-screen 0 1024x768x24 -nolisten tcp"_qs, u"sh"_qs, u"-c"_qs, script });
    if (!process.waitForFinished(60000))
        return "the run did not end";
    // Merged channels put the script's echo messages and the program's output into the one text
    // returned here.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return "exit code " + std::to_string(process.exitCode()) + ": " + process.readAll().toStdString();
    return {};
}

bool canRunTheProgram()
{
    return !QStandardPaths::findExecutable(u"xvfb-run"_qs).isEmpty()
        && !QStandardPaths::findExecutable(u"xdotool"_qs).isEmpty();
}

QString settingsPath(const QString& home)
{
    return home + u"/.upp/Marvolane/Marvolane.cfg"_qs;
}

// The colour selector's block: its version, the number of custom colours, and
// each colour as an int32 RGBA.
using Palette = std::array<std::int32_t, 16>;

// The lambda keeps a reference to palette, so the array must outlive the returned function. The
// same function serves both FramedBlock::store and FramedBlock::load below. The loop stops at the
// smaller of count and the array's 16 entries, so a larger count cannot index past the end.
mv::SerializeFunction paletteSerializer(Palette& palette)
{
    return [&palette](mv::SerialStream& s) {
        s.version(0);
        std::int32_t count = static_cast<std::int32_t>(palette.size());
        s.count(count);
        for (std::int32_t i = 0; i < count && i < static_cast<std::int32_t>(palette.size()); ++i)
            s.int32(palette[static_cast<std::size_t>(i)]);
    };
}

} // namespace

TEST(SmokeTest, TheProgramStartsWithTheConnectionDialogAndEndsOnCancel)
{
    if (!canRunTheProgram())
        GTEST_SKIP() << "xvfb-run and xdotool are needed";
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    EXPECT_EQ(runAndCancelTheConnection(home.path()), "");
    // The settings are stored also when the connection was cancelled.
    EXPECT_TRUE(QFileInfo::exists(settingsPath(home.path())));
}

TEST(SmokeTest, TheColourSelectorsPaletteOutlivesARun)
{
    if (!canRunTheProgram())
        GTEST_SKIP() << "xvfb-run and xdotool are needed";
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    Palette stored;
    // Every entry has all bits set except entry 3, so a lost or shifted entry shows as a mismatch.
    stored.fill(static_cast<std::int32_t>(0xFFFFFFFFu));
    stored[3] = static_cast<std::int32_t>(0xFF0C2238u);
    serialtest::SampleMainWindow before;
    before.blocks.setBlock(u"PalCtrl"_qs, mv::FramedBlock::store(paletteSerializer(stored)));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(settingsPath(home.path())).absolutePath()));
    ASSERT_TRUE(mv::SettingsFile(settingsPath(home.path())).store(before.serializer()));

    ASSERT_EQ(runAndCancelTheConnection(home.path()), "");

    serialtest::SampleMainWindow after;
    ASSERT_TRUE(mv::SettingsFile(settingsPath(home.path())).load(after.serializer()));
    // read starts zeroed, so entries the load leaves unfilled cannot equal the all-bits-set ones
    // written.
    Palette read {};
    ASSERT_TRUE(mv::FramedBlock::load(after.blocks.block(u"PalCtrl"_qs), paletteSerializer(read)));
    EXPECT_EQ(read, stored) << "the palette read at the start is the one written at the end";
}
