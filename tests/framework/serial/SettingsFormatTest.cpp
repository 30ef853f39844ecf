/*
 * Checks the sample main window's settings format end to end. A hand-written golden file loaded
 * through FramedBlock::loadWithBackup must fill every part, and storing it again must give back
 * its bytes. Files built in code check two more cases: an older version, and a list stored with a
 * different column count. The last three tests damage the golden bytes by cutting, flipping and
 * random edits. Each result must either be accepted, or be refused with every part left at its
 * default, which loadsOrRestores checks against a freshly built window.
 */
#include "SampleSettings.h"

#include "framework/serial/FramedBlock.h"

#include <gtest/gtest.h>

#include <random>

using mv::FramedBlock;
using serialtest::hex;
using serialtest::SampleMainWindow;
using namespace Qt::StringLiterals;

namespace {

QByteArray golden()
{
    return serialtest::goldenFile("main-window-v3.hex");
}

// Loads the bytes into a window in its defaults; a refused file must leave every
// part at its default.
bool loadsOrRestores(const QByteArray& bytes)
{
    SampleMainWindow window;
    if (FramedBlock::loadWithBackup(bytes, window.serializer()))
        return true;
    // A successful load is accepted whatever it put in the window. Only a refused load must leave
    // the window equal to a default one, so a part filled before the refusal counts as a failure.
    return window.sameAs(SampleMainWindow());
}

} // namespace

TEST(SettingsFormatTest, TheHandWrittenFileLoadsIntoEveryPart)
{
    // An empty result means the data file was not found, so the message names the path rather than
    // letting the later checks fail one by one.
    ASSERT_FALSE(golden().isEmpty()) << serialtest::dataPath("main-window-v3.hex").toStdString();
    SampleMainWindow window;
    ASSERT_TRUE(FramedBlock::loadWithBackup(golden(), window.serializer()));

    EXPECT_EQ(window.placement,
        (mv::WindowPlacement { QRect(10, 20, 304, 200), QRect(0, 0, 1920, 1080), false, true }));
    EXPECT_EQ(window.host.toQString(), u"localhost"_s);
    // The port is checked for its kind as well as its value: 5432 must load as Int64, not just as
    // an equal number.
    EXPECT_EQ(window.port.kind(), mv::ValueKind::Int64);
    EXPECT_EQ(window.port.toInt64(), 5432);
    EXPECT_EQ(window.dbname.toQString(), u"scrum"_s);
    EXPECT_TRUE(window.user.isNull());
    const std::vector<mv::ListHeaderState::Column> sprintColumns
        = { { 2, 1.0, true }, { 0, 2.0, false }, { 1, 0.5, true } };
    EXPECT_EQ(window.sprints.columns, sprintColumns);
    EXPECT_EQ(window.sprints.sortColumn, 1);
    EXPECT_TRUE(window.sprints.descending);
    EXPECT_EQ(window.backlog, serialtest::plainColumns(2));
    EXPECT_EQ(window.impediments.sortColumn, 0);
    EXPECT_EQ(window.allStories, serialtest::plainColumns(1));

    mv::WindowPlacement editor;
    // Editor blocks are held inside the main window and decoded only when asked. ImpedimentEdit is
    // decoded here with its own version (1) and placement, while TaskEdit, which the file lacks,
    // gives an empty block.
    ASSERT_TRUE(window.blocks.loadBlock(u"ImpedimentEdit"_s, [&](mv::SerialStream& s) {
        EXPECT_EQ(s.version(1), 1);
        editor.serialize(s);
    }));
    EXPECT_EQ(
        editor, (mv::WindowPlacement { QRect(100, 100, 500, 400), QRect(100, 100, 500, 400), false, false }));
    EXPECT_TRUE(window.blocks.block(u"TaskEdit"_s).isEmpty());
}

TEST(SettingsFormatTest, StoringTheLoadedFileGivesTheSameBytes)
{
    SampleMainWindow window;
    ASSERT_TRUE(FramedBlock::loadWithBackup(golden(), window.serializer()));
    // Both sides go through serialtest::spaced, so they are compared in the same form. Equality
    // means loading kept every byte of the current format.
    EXPECT_EQ(serialtest::spaced(FramedBlock::store(window.serializer())), serialtest::spaced(golden()));
}

TEST(SettingsFormatTest, AFileOfVersionOneLoadsPlacementAndConnectionOnly)
{
    SampleMainWindow source;
    source.placement = { QRect(1, 2, 300, 400), QRect(1, 2, 300, 400), false, false };
    source.host = mv::Value::wide("old host");
    source.sprints = serialtest::plainColumns(3);
    source.sprints.columns[0].visible = false;
    // Builds a version-1 file by hand. After the version come only the placement and the
    // connection, so the sprints list set in source never reaches the file.
    const QByteArray bytes = FramedBlock::store([&](mv::SerialStream& s) {
        s.version(1);
        source.placement.serialize(s);
        source.serializeConnection(s);
    });
    SampleMainWindow window;
    ASSERT_TRUE(FramedBlock::loadWithBackup(bytes, window.serializer()));
    EXPECT_EQ(window.placement, source.placement);
    EXPECT_EQ(window.host.toQString(), u"old host"_s);
    // Version 1 holds no lists, so the sprints keep the default layout despite the hidden first
    // column in source.
    EXPECT_EQ(window.sprints, SampleMainWindow().sprints);
}

TEST(SettingsFormatTest, AListWrittenWithOtherColumnsKeepsItsLayoutWhileTheRestLoads)
{
    SampleMainWindow source = SampleMainWindow();
    source.sprints = serialtest::plainColumns(5);
    // Changing the last ratio makes sure the stored layout cannot equal a default one by chance.
    source.sprints.columns[4].ratio = 9;
    source.backlog.columns = { { 1, 3.0, true }, { 0, 1.0, false } };
    source.host = mv::Value::wide("h");
    SampleMainWindow window;
    ASSERT_TRUE(FramedBlock::loadWithBackup(FramedBlock::store(source.serializer()), window.serializer()));
    // The mismatched list is skipped without failing the file: sprints keep the default columns
    // while backlog and host still arrive.
    EXPECT_EQ(window.sprints.columns, SampleMainWindow().sprints.columns);
    EXPECT_EQ(window.backlog, source.backlog);
    EXPECT_EQ(window.host.toQString(), u"h"_s);
}

TEST(SettingsFormatTest, EveryTruncationIsRefusedAndRestored)
{
    const QByteArray good = golden();
    // Lengths run from 0 to one short of the whole file, so both the empty input and a file
    // missing only its last byte must be refused.
    for (qsizetype length = 0; length < good.size(); ++length) {
        const QByteArray cut(good.constData(), length);
        SampleMainWindow window;
        EXPECT_FALSE(FramedBlock::loadWithBackup(cut, window.serializer())) << length;
        // The window must equal a default one even when the cut falls after parts that were read
        // whole.
        EXPECT_TRUE(window.sameAs(SampleMainWindow())) << length;
    }
}

TEST(SettingsFormatTest, EveryByteFlipLoadsOrRestores)
{
    const QByteArray good = golden();
    for (qsizetype at = 0; at < good.size(); ++at) {
        // Each byte is flipped four ways: its lowest bit, the 0x40 bit, its top bit, and all eight
        // bits.
        for (const char mask : { '\x01', '\x40', '\x80', '\xFF' }) {
            QByteArray flipped = good;
            flipped[at] = static_cast<char>(flipped[at] ^ mask);
            // A flip may still give a loadable file; only a refused load must restore the
            // defaults.
            EXPECT_TRUE(loadsOrRestores(flipped))
                << "byte " << at << " mask " << int(static_cast<unsigned char>(mask));
        }
    }
}

// Random damage of several kinds at once: changed, inserted and removed bytes, from a
// fixed seed so that any failure repeats.
TEST(SettingsFormatTest, RandomDamageLoadsOrRestores)
{
    const QByteArray good = golden();
    std::mt19937 random(20240601);
    const auto below
        = [&](qsizetype n) { return static_cast<qsizetype>(random() % static_cast<std::uint32_t>(n)); };
    for (int round = 0; round < 3000; ++round) {
        QByteArray damaged = good;
        // One to four edits per round, each applied to the result of the previous one.
        const int edits = 1 + static_cast<int>(random() % 4);
        for (int e = 0; e < edits && !damaged.isEmpty(); ++e) {
            const qsizetype at = below(damaged.size());
            switch (random() % 4) {
            case 0:
                damaged[at] = static_cast<char>(random());
                break;
            case 1:
                damaged.insert(at, static_cast<char>(random()));
                break;
            case 2:
                // Removes one to eight bytes from the chosen position; if this empties the array,
                // the loop guard ends the round's edits.
                damaged.remove(at, 1 + below(8));
                break;
            default:
                damaged[at] = '\xFF';
                break;
            }
        }
        // ASSERT stops at the first failing round, and the message gives its number.
        ASSERT_TRUE(loadsOrRestores(damaged)) << "round " << round;
    }
}
