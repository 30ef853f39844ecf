/*
 * Runs each hand-written golden settings file through the main window's loader. For each file it
 * records whether the file is accepted, what the window holds afterwards, and whether storing it
 * again gives the same bytes. Files of older versions, or with content the loader drops, are
 * accepted but store differently. Files with a wrong magic or foreign content are refused and
 * leave the defaults. Every file is also cut at every length and must then be refused whole. A
 * second suite does the same for the editors' own blocks, each with the number of list columns its
 * editor embeds.
 */
#include "SampleSettings.h"

#include "framework/serial/FramedBlock.h"

#include <gtest/gtest.h>

#include <functional>

using mv::FramedBlock;
using mv::ListHeaderState;
using mv::WindowPlacement;
using serialtest::SampleMainWindow;
using namespace Qt::StringLiterals;

namespace {

// The screen the placement checks fit into: 1920 x 1080, usable 8,32 to 1912,1072.
const QRect WorkArea(0, 0, 1920, 1080);

// A golden settings file, whether the whole of it is taken, whether storing what was
// read gives its bytes again, and what the main window holds afterwards.
struct GoldenCase {
    const char* file;
    bool loads;
    bool storesTheSameBytes;
    // Runs after the load whether or not it succeeded, so a refused file checks that the window
    // kept its defaults.
    std::function<void(const SampleMainWindow&)> check;
};

// Lets gtest print a case by its file name instead of the raw bytes of the struct.
void PrintTo(const GoldenCase& c, std::ostream* os)
{
    *os << c.file;
}

void unchanged(const SampleMainWindow& window)
{
    EXPECT_TRUE(window.sameAs(SampleMainWindow()));
}

// storesTheSameBytes is false wherever the file cannot come back unchanged. That covers files of
// an older version and files holding a list layout, block name or values that the loader drops.
const GoldenCase goldenCases[] = {
    { "first-start.hex", true, true, unchanged },
    { "main-window-v3.hex", true, true,
        [](const SampleMainWindow& w) {
            EXPECT_EQ(w.host.toQString(), u"localhost"_s);
            EXPECT_FALSE(w.blocks.block(u"ImpedimentEdit"_s).isEmpty());
        } },
    { "empty-port.hex", true, true,
        [](const SampleMainWindow& w) {
            // A null port still keeps its kind: Int here, whereas the version-3 golden file gives
            // Int64.
            EXPECT_TRUE(w.port.isNull());
            EXPECT_EQ(w.port.kind(), mv::ValueKind::Int);
            EXPECT_EQ(w.host.toQString(), u"db.example"_s);
            EXPECT_EQ(w.dbname.toQString(), u"scrum"_s);
            EXPECT_EQ(w.user.toQString(), u"ann"_s);
        } },
    { "maximized.hex", true, true,
        [](const SampleMainWindow& w) {
            EXPECT_EQ(w.placement.normal, QRect(10, 20, 304, 200));
            // A maximized placement fits to the whole usable area whatever its normal rectangle:
            // 1912 - 8 = 1904 wide and 1072 - 32 = 1040 high.
            EXPECT_EQ(w.placement.fit(WorkArea), (WindowPlacement::Fit { QRect(8, 32, 1904, 1040), true }));
        } },
    { "minimized.hex", true, true,
        [](const SampleMainWindow& w) {
            EXPECT_TRUE(w.placement.minimized);
            // A minimized window is reopened from its normal rectangle, and not maximized.
            EXPECT_EQ(w.placement.fit(WorkArea), (WindowPlacement::Fit { QRect(100, 100, 400, 300), false }));
        } },
    { "over-large-rectangle.hex", true, true,
        [](const SampleMainWindow& w) {
            EXPECT_EQ(w.placement.current, QRect(-200, -100, 30000, 20000));
            // The rectangle is kept as read and cut only when fitted: its corner at -200,-100
            // moves to 8,32 and its size shrinks to the usable 1904 x 1040.
            EXPECT_EQ(w.placement.fit(WorkArea), (WindowPlacement::Fit { QRect(8, 32, 1904, 1040), false }));
        } },
    { "other-column-count.hex", true, false,
        [](const SampleMainWindow& w) {
            // The sprints were stored with a column count the window does not have, so they keep
            // the default layout while backlog and host still load.
            EXPECT_EQ(w.sprints.columns, SampleMainWindow().sprints.columns);
            const std::vector<ListHeaderState::Column> backlog = { { 1, 3.0, true }, { 0, 1.0, false } };
            EXPECT_EQ(w.backlog.columns, backlog);
            EXPECT_EQ(w.backlog.sortColumn, 1);
            EXPECT_EQ(w.host.toQString(), u"h"_s);
        } },
    { "version-1.hex", true, false,
        [](const SampleMainWindow& w) {
            EXPECT_EQ(w.placement.current, QRect(1, 2, 300, 400));
            EXPECT_EQ(w.host.toQString(), u"old host"_s);
            // Resets the two parts that version 1 holds and compares the rest with a default
            // window, showing that nothing else was read.
            SampleMainWindow rest = w;
            rest.placement = SampleMainWindow().placement;
            rest.host = SampleMainWindow().host;
            EXPECT_TRUE(rest.sameAs(SampleMainWindow())) << "lists and blocks keep their defaults";
        } },
    { "version-2.hex", true, false,
        [](const SampleMainWindow& w) {
            EXPECT_EQ(w.host.toQString(), u"v2"_s);
            EXPECT_EQ(w.backlog.sortColumn, 0);
            EXPECT_TRUE(w.backlog.descending);
            EXPECT_TRUE(w.blocks.block(u"TaskEdit"_s).startsWith("data\x02\x01"));
            EXPECT_EQ(w.allStories, SampleMainWindow().allStories);
        } },
    { "wrong-magic.hex", false, false, unchanged },
    { "foreign-file.hex", false, false, unchanged },
    { "unknown-block-name.hex", true, false,
        [](const SampleMainWindow& w) {
            EXPECT_EQ(w.host.toQString(), u"later"_s);
            EXPECT_TRUE(w.blocks.block(u"SprintEdit"_s).startsWith("data"));
            // The block with the unknown name is dropped: the window's block names stay the
            // default set, while a known block beside it still loads.
            EXPECT_EQ(w.blocks.names(), SampleMainWindow().blocks.names());
        } },
    { "damaged-editor-block.hex", true, true,
        [](const SampleMainWindow& w) {
            EXPECT_EQ(w.host.toQString(), u"whole"_s);
            // The main file stores back byte for byte although its TaskEdit block cannot be
            // decoded. The block is carried as is, and decoding fails only when an editor asks for
            // it, which leaves that editor's placement as built.
            serialtest::SampleEditor editor(0);
            const serialtest::SampleEditor asBuilt(0);
            EXPECT_FALSE(w.blocks.loadBlock(u"TaskEdit"_s, editor.serializer()));
            EXPECT_EQ(editor.placement, asBuilt.placement);
        } },
    { "unusable-values.hex", true, false,
        [](const SampleMainWindow& w) {
            // The unusable rectangles are dropped and the defaults kept, while the host and the
            // sprints' layout still load.
            EXPECT_EQ(w.placement.normal, SampleMainWindow().placement.normal);
            EXPECT_EQ(w.placement.current, SampleMainWindow().placement.current);
            EXPECT_EQ(w.host.toQString(), u"kept"_s);
            const std::vector<ListHeaderState::Column> sprints
                = { { 2, 1.0, true }, { 0, 1.0, false }, { 1, 1.0, true } };
            EXPECT_EQ(w.sprints.columns, sprints);
            EXPECT_EQ(w.sprints.sortColumn, 1);
        } },
};

class SettingsGolden : public ::testing::TestWithParam<GoldenCase> { };

TEST_P(SettingsGolden, LoadsAsTheFormatSays)
{
    const QByteArray bytes = serialtest::goldenFile(GetParam().file);
    ASSERT_FALSE(bytes.isEmpty()) << serialtest::dataPath(GetParam().file).toStdString();
    SampleMainWindow window;
    // EXPECT rather than ASSERT, so the check still runs for files meant to be refused.
    EXPECT_EQ(FramedBlock::loadWithBackup(bytes, window.serializer()), GetParam().loads);
    GetParam().check(window);
    if (GetParam().storesTheSameBytes) {
        EXPECT_EQ(serialtest::spaced(FramedBlock::store(window.serializer())), serialtest::spaced(bytes));
    }
}

// A file cut short anywhere is damaged: it is rejected whole and every part keeps its
// default, also the parts read before the cut.
TEST_P(SettingsGolden, EveryCutIsRejectedWhole)
{
    const QByteArray bytes = serialtest::goldenFile(GetParam().file);
    // Lengths run from 0 to one byte short. ASSERT ends the case at the first cut that loads or
    // changes the window, and the message gives its length.
    for (qsizetype length = 0; length < bytes.size(); ++length) {
        SampleMainWindow window;
        ASSERT_FALSE(FramedBlock::loadWithBackup(bytes.left(length), window.serializer())) << length;
        ASSERT_TRUE(window.sameAs(SampleMainWindow())) << length;
    }
}

// Test names come from the file names through serialtest::caseName.
INSTANTIATE_TEST_SUITE_P(Files, SettingsGolden, ::testing::ValuesIn(goldenCases),
    [](const ::testing::TestParamInfo<GoldenCase>& info) { return serialtest::caseName(info.param.file); });

// An editor's block and the number of columns of the list it embeds (0: none).
struct EditorGoldenCase {
    const char* file;
    int listColumns;
};

void PrintTo(const EditorGoldenCase& c, std::ostream* os)
{
    *os << c.file;
}

const EditorGoldenCase editorGoldenCases[] = {
    { "editor-SprintEdit.hex", 14 },
    { "editor-StoryEdit.hex", 8 },
    { "editor-TaskEdit.hex", 0 },
    { "editor-ImpedimentEdit.hex", 0 },
};

class EditorGolden : public ::testing::TestWithParam<EditorGoldenCase> { };

TEST_P(EditorGolden, HoldsVersionPlacementAndTheListsLayout)
{
    const QByteArray bytes = serialtest::goldenFile(GetParam().file);
    ASSERT_FALSE(bytes.isEmpty()) << serialtest::dataPath(GetParam().file).toStdString();
    serialtest::SampleEditor editor(GetParam().listColumns);
    ASSERT_TRUE(FramedBlock::loadWithBackup(bytes, editor.serializer()));
    // Every editor file holds a placement of 100,100 at 500 x 400, which lies inside the usable
    // area and so fits unchanged and not maximized.
    EXPECT_EQ(editor.placement.fit(WorkArea), (WindowPlacement::Fit { QRect(100, 100, 500, 400), false }));
    // For editors with a list, the loaded columns must differ from a plain layout of that count,
    // which shows the file's layout was applied.
    if (editor.list) {
        EXPECT_NE(editor.list->columns, serialtest::plainColumns(GetParam().listColumns).columns);
    }
    // Storing again must give the file's bytes, so the editor's format reads and writes every
    // field it holds.
    EXPECT_EQ(serialtest::spaced(FramedBlock::store(editor.serializer())), serialtest::spaced(bytes));
}

INSTANTIATE_TEST_SUITE_P(Files, EditorGolden, ::testing::ValuesIn(editorGoldenCases),
    [](const ::testing::TestParamInfo<EditorGoldenCase>& info) {
        return serialtest::caseName(info.param.file);
    });

} // namespace
