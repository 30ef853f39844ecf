#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// Starts the real program on its own X display, waits for the connection dialog,
// presses Escape in it and expects the program to end cleanly.
TEST(SmokeTest, TheProgramStartsWithTheConnectionDialogAndEndsOnCancel)
{
    if (QStandardPaths::findExecutable(u"xvfb-run"_qs).isEmpty()
        || QStandardPaths::findExecutable(u"xdotool"_qs).isEmpty())
        GTEST_SKIP() << "xvfb-run and xdotool are needed";
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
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
    environment.insert(u"HOME"_qs, home.path());
    environment.remove(u"QT_QPA_PLATFORM"_qs);
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(u"xvfb-run"_qs,
        { u"-a"_qs, u"-s"_qs, u"-screen 0 1024x768x24 -nolisten tcp"_qs, u"sh"_qs, u"-c"_qs, script });
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0) << process.readAll().toStdString();
    // The settings are stored also when the connection was cancelled.
    EXPECT_TRUE(QFileInfo::exists(home.path() + u"/.upp/Marvolane/Marvolane.cfg"_qs));
}
