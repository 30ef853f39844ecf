/*
 * Checks the settings file that the main window writes and reads through FramedBlock, against a
 * separate model of the format and against golden files. Each test starts from freshBlocks, so the
 * global SettingsBlocks table has every editor name registered and no leftover content from an
 * earlier test. The helpers bind a window's Serialize to a stream callback and size the format
 * model's list entries from the real lists. A table of golden files then drives one parameterised
 * test: it loads each file into a newly constructed window and runs that file's own checks.
 */
#include "app/EditorConfigs.h"
#include "app/MainWindow.h"
#include "framework/serial/FramedBlock.h"
#include "framework/serial/SampleSettings.h"
#include "framework/ui/PromptSeam.h"

#include <QHeaderView>
#include <QScreen>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

mv::SerializeFunction serializerOf(MainWindow& window)
{
    // The lambda holds the window by reference, so the returned function must not be called after
    // the window is destroyed.
    return [&window](mv::SerialStream& s) { window.Serialize(s); };
}

// The process table as at a program start: every name registered, every block empty.
void freshBlocks()
{
    // Registering first means the loop below reaches every editor's name, and clearing each block
    // keeps one test's stored editor settings from leaking into the next.
    RegisterEditorConfigs();
    mv::SettingsBlocks& blocks = mv::SettingsBlocks::global();
    for (const QString& name : blocks.names())
        blocks.setBlock(name, {});
}

// The format's model of the main window, its lists as long as the real ones.
serialtest::SampleMainWindow sampleLike(const MainWindow& window)
{
    serialtest::SampleMainWindow sample;
    // Each model list gets as many columns as the real list, so the model expects exactly as many
    // column entries as the window writes.
    sample.sprints = serialtest::plainColumns(window.sprint_list.m_array.columnTotal());
    sample.backlog = serialtest::plainColumns(window.product_backlog_list.m_array.columnTotal());
    sample.impediments = serialtest::plainColumns(window.impediment_list.m_array.columnTotal());
    sample.allStories = serialtest::plainColumns(window.all_stories_list.m_array.columnTotal());
    return sample;
}

// Where a window with this rectangle and state comes back on the window's screen.
mv::WindowPlacement::Fit fitted(const MainWindow& window, const QRect& rect, bool maximized = false)
{
    // The placement uses rect for both of its rectangles, a false third flag and the given
    // maximized state, and fit gives where that lands on the window's current screen.
    return mv::WindowPlacement { rect, rect, false, maximized }.fit(window.screen()->availableGeometry());
}

class MainWindowSettingsFileTest : public ::testing::Test {
protected:
    void SetUp() override { freshBlocks(); }

    // Catches the message boxes the window raises, so no test blocks on a real prompt.
    mv::PromptSeam prompts;
};

} // namespace

TEST_F(MainWindowSettingsFileTest, AFirstStartWritesEveryPartInTheFormat)
{
    MainWindow window;
    const QByteArray bytes = mv::FramedBlock::store(serializerOf(window));

    serialtest::SampleMainWindow read = sampleLike(window);
    // Reading with the model and writing again must give identical bytes, which shows the model
    // accounts for every byte the program writes.
    ASSERT_TRUE(mv::FramedBlock::loadWithBackup(bytes, read.serializer()));
    EXPECT_EQ(serialtest::spaced(mv::FramedBlock::store(read.serializer())), serialtest::spaced(bytes))
        << "the format's model gives the program's bytes back";

    // With no file read, the window sits 90 pixels inside each edge of the available area; for
    // example, 0,0 1920x1080 gives 90,90 1740x900.
    const QRect constructed = window.screen()->availableGeometry().adjusted(90, 90, -90, -90);
    EXPECT_EQ(read.placement, (mv::WindowPlacement { constructed, constructed, false, false }));
    // After "data", the version and the placement: empty host, port 5432, two void spin
    // buttons, empty database and user.
    const QByteArray connection
        = serialtest::hex("02  08 00  0A 38 15 00 00 00 00 00 00  00 00  08 00  08 00");
    // The offset skips the four-byte "data" tag, one version byte and 34 bytes of placement, so
    // the comparison starts at the first connection field.
    EXPECT_EQ(serialtest::spaced(bytes.mid(4 + 1 + 34, connection.size())), serialtest::spaced(connection));
    EXPECT_EQ(read.sprints, window.sprint_list.m_array.getHeaderState());
    EXPECT_EQ(read.backlog, window.product_backlog_list.m_array.getHeaderState());
    EXPECT_EQ(read.impediments, window.impediment_list.m_array.getHeaderState());
    EXPECT_EQ(read.allStories, window.all_stories_list.m_array.getHeaderState());
    // freshBlocks emptied every block, so only what the window itself writes on a first start can
    // fill one.
    EXPECT_FALSE(read.blocks.block(u"PalCtrl"_s).isEmpty())
        << "the colour selector's palette is always written";
    for (const char* editor : { "DlgSelectColor", "ImpedimentEdit", "TaskEdit", "StoryEdit", "SprintEdit" })
        EXPECT_TRUE(read.blocks.block(QString::fromUtf8(editor)).isEmpty()) << editor;
}

TEST_F(MainWindowSettingsFileTest, EveryTabListsLayoutComesBackInTheNextRun)
{
    const auto lists = [](MainWindow& w) {
        return std::vector<mv::ListControl*> { &w.sprint_list.m_array, &w.product_backlog_list.m_array,
            &w.impediment_list.m_array, &w.all_stories_list.m_array };
    };
    QByteArray bytes;
    std::vector<mv::ListHeaderState> changed;
    {
        MainWindow window;
        for (mv::ListControl* list : lists(window)) {
            // Every kind of header change is made (a moved column, one hidden, one shown, a width
            // ratio and a sort), so each part of the layout has to survive the round trip.
            const int last = list->columnTotal() - 1;
            list->horizontalHeader()->moveSection(last, 0);
            list->setColumnVisible(list->displayOrder().at(1), false);
            list->setColumnVisible(list->displayOrder().at(2), true);
            list->setColumnRatio(0, 2.5);
            list->sortBy(2, true);
            changed.push_back(list->getHeaderState());
        }
        // The bytes are taken inside the scope, so the first window is gone before the second one
        // is built.
        bytes = mv::FramedBlock::store(serializerOf(window));
    }
    MainWindow next;
    const std::vector<mv::ListControl*> restored = lists(next);
    for (std::size_t i = 0; i < restored.size(); ++i)
        ASSERT_NE(restored[i]->getHeaderState(), changed[i]) << "list " << i << " starts in its own layout";
    ASSERT_TRUE(mv::FramedBlock::loadWithBackup(bytes, serializerOf(next)));
    for (std::size_t i = 0; i < restored.size(); ++i)
        EXPECT_EQ(restored[i]->getHeaderState(), changed[i]) << "list " << i;
}

TEST_F(MainWindowSettingsFileTest, ThePasswordIsWrittenNeitherInUtf8NorInUtf16)
{
    // The é and € make the UTF-8, UTF-16 and one-byte encodings all differ, so each search below
    // looks for a distinct byte pattern.
    const QString password = u"s\u00E9cret\u20AC"_s;
    MainWindow window;
    window.db_connect.m_host.setData(u"h\u00F6st"_s);
    window.db_connect.m_password.setData(password);
    const QByteArray bytes = mv::FramedBlock::store(serializerOf(window));
    // The raw UTF-16 bytes, in host byte order.
    const QByteArray utf16(reinterpret_cast<const char*>(password.utf16()), password.size() * 2);
    EXPECT_EQ(bytes.indexOf(password.toUtf8()), -1);
    EXPECT_EQ(bytes.indexOf(utf16), -1);
    // The first three characters in UTF-8 catch a password that is written only in part.
    EXPECT_EQ(bytes.indexOf(password.left(3).toUtf8()), -1);
    const QString host = u"h\u00F6st"_s;
    // Finding the host as wide text shows that strings next to the password are written as UTF-16,
    // so the searches above looked in the right encoding.
    EXPECT_NE(bytes.indexOf(QByteArray(reinterpret_cast<const char*>(host.utf16()), host.size() * 2)), -1)
        << "the host next to it is written as wide text";
}

namespace {

// A golden file read into the real main window, whether all of it is taken, and what
// the window holds afterwards (given the rectangle it was constructed with).
struct WindowGoldenCase {
    const char* file;
    bool loads;
    // Receives the loaded window and the rectangle it had before loading, for cases that expect
    // the constructed placement.
    std::function<void(const MainWindow&, const QRect&)> check;
};

// Lets gtest print a case by its file name.
void PrintTo(const WindowGoldenCase& c, std::ostream* os)
{
    *os << c.file;
}

// The check for rejected files: the construction-time rectangle, a null host and the default port
// 5432.
void asConstructed(const MainWindow& window, const QRect& constructed)
{
    EXPECT_EQ(window.geometry(), constructed);
    EXPECT_TRUE(window.db_connect.m_host.getData().isNull());
    EXPECT_EQ(window.db_connect.m_port.getData().toInt(), 5432);
}

const WindowGoldenCase windowGoldenCases[] = {
    { "first-start.hex", true,
        [](const MainWindow& w, const QRect&) {
            EXPECT_EQ(w.geometry(), fitted(w, QRect(90, 90, 1000, 700)).rect);
            EXPECT_EQ(w.db_connect.m_port.getData().toInt(), 5432);
        } },
    { "empty-port.hex", true,
        [](const MainWindow& w, const QRect&) {
            EXPECT_TRUE(w.db_connect.m_port.getData().isNull());
            EXPECT_EQ(w.db_connect.m_host.getData().toString(), "db.example");
            EXPECT_EQ(w.db_connect.m_dbname.getData().toString(), "scrum");
            EXPECT_EQ(w.db_connect.m_user.getData().toString(), "ann");
        } },
    { "maximized.hex", true,
        [](const MainWindow& w, const QRect&) {
            EXPECT_TRUE(w.isMaximized());
            EXPECT_EQ(w.geometry(), fitted(w, QRect(10, 20, 304, 200)).rect) << "its normal rectangle";
        } },
    { "minimized.hex", true,
        [](const MainWindow& w, const QRect&) {
            // A window saved minimized comes back neither minimized nor maximized, at its normal
            // rectangle.
            EXPECT_FALSE(w.isMinimized());
            EXPECT_FALSE(w.isMaximized());
            EXPECT_EQ(w.geometry(), fitted(w, QRect(100, 100, 400, 300)).rect);
        } },
    { "over-large-rectangle.hex", true,
        [](const MainWindow& w, const QRect&) {
            // A saved rectangle larger than the screen comes back as the available area less the
            // default frame margins.
            const QRect usable
                = w.screen()->availableGeometry().marginsRemoved(mv::WindowPlacement::DefaultFrameMargins);
            EXPECT_EQ(w.geometry(), usable);
        } },
    { "version-1.hex", true,
        [](const MainWindow& w, const QRect&) {
            EXPECT_EQ(w.geometry(), fitted(w, QRect(1, 2, 300, 400)).rect);
            EXPECT_EQ(w.db_connect.m_host.getData().toString(), "old host");
        } },
    { "version-2.hex", true,
        [](const MainWindow& w, const QRect&) {
            EXPECT_EQ(w.db_connect.m_host.getData().toString(), "v2");
            // The stored editor block stays raw in the global table; its bytes begin with the
            // "data" tag.
            EXPECT_TRUE(mv::SettingsBlocks::global().block(u"TaskEdit"_s).startsWith("data\x02\x01"));
        } },
    { "unknown-block-name.hex", true,
        [](const MainWindow& w, const QRect&) {
            EXPECT_EQ(w.db_connect.m_host.getData().toString(), "later");
            EXPECT_TRUE(mv::SettingsBlocks::global().block(u"SprintEdit"_s).startsWith("data\x02\x01"));
            // A block name the program does not know is not added to the table, while the known
            // SprintEdit block is still taken.
            EXPECT_FALSE(mv::SettingsBlocks::global().isRegistered(u"LaterEdit"_s));
        } },
    { "damaged-editor-block.hex", true,
        [](const MainWindow& w, const QRect&) {
            EXPECT_EQ(w.db_connect.m_host.getData().toString(), "whole");
            EXPECT_TRUE(mv::SettingsBlocks::global().block(u"TaskEdit"_s).contains("end\x01"))
                << "kept as it is until the task editor opens";
        } },
    { "unusable-values.hex", true,
        [](const MainWindow& w, const QRect& constructed) {
            // Values that cannot be used fall back to the constructed rectangle and the default
            // port, while a usable host from the same file is still read.
            EXPECT_EQ(w.geometry(), constructed);
            EXPECT_EQ(w.db_connect.m_port.getData().toInt(), 5432);
            EXPECT_EQ(w.db_connect.m_host.getData().toString(), "kept");
        } },
    { "wrong-magic.hex", false, asConstructed },
    { "foreign-file.hex", false, asConstructed },
};

class MainWindowGolden : public MainWindowSettingsFileTest,
                         public ::testing::WithParamInterface<WindowGoldenCase> { };

TEST_P(MainWindowGolden, ReadsIntoTheRealWindow)
{
    const QByteArray bytes = serialtest::goldenFile(GetParam().file);
    ASSERT_FALSE(bytes.isEmpty()) << serialtest::dataPath(GetParam().file).toStdString();
    MainWindow window;
    // Taken before loading, for the checks that expect the window to stay where it was built.
    const QRect constructed = window.geometry();
    EXPECT_EQ(mv::FramedBlock::loadWithBackup(bytes, serializerOf(window)), GetParam().loads);
    GetParam().check(window, constructed);
}

INSTANTIATE_TEST_SUITE_P(Files, MainWindowGolden, ::testing::ValuesIn(windowGoldenCases),
    [](const ::testing::TestParamInfo<WindowGoldenCase>& info) {
        // Names each instance after its golden file.
        return serialtest::caseName(info.param.file);
    });

} // namespace
