#include "backlog/StoryBrowse.h"
#include "backlog/StoryEdit.h"
#include "backlog/TaskEdit.h"
#include "framework/serial/FramedBlock.h"
#include "framework/serial/SampleSettings.h"
#include "impediments/ImpedimentEdit.h"
#include "sprints/SprintEdit.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace mv;

namespace {

// A real editor as its settings block sees it: the window, its serialize operation
// and the list it embeds (none for two of them).
struct EditorUnderTest {
    std::unique_ptr<QWidget> window;
    SerializeFunction serialize;
    ListControl* list = nullptr;
};

template <typename Editor> EditorUnderTest editorUnderTest(ListControl* (*listOf)(Editor&))
{
    auto editor = std::make_unique<Editor>();
    Editor& ref = *editor;
    EditorUnderTest result;
    result.serialize = [&ref](SerialStream& s) { ref.Serialize(s); };
    result.list = listOf ? listOf(ref) : nullptr;
    result.window = std::move(editor);
    return result;
}

struct EditorBlockCase {
    const char* name;
    const char* file;
    std::function<EditorUnderTest()> make;
    int listColumns;
};

void PrintTo(const EditorBlockCase& c, std::ostream* os)
{
    *os << c.name;
}

const EditorBlockCase editorBlockCases[] = {
    { "SprintEdit", "editor-SprintEdit.hex",
        [] { return editorUnderTest<SprintEdit>([](SprintEdit& e) { return &e.StoryList().m_array; }); },
        14 },
    { "StoryEdit", "editor-StoryEdit.hex",
        [] { return editorUnderTest<StoryEdit>([](StoryEdit& e) { return &e.task_list.m_array; }); }, 8 },
    { "TaskEdit", "editor-TaskEdit.hex", [] { return editorUnderTest<TaskEdit>(nullptr); }, 0 },
    { "ImpedimentEdit", "editor-ImpedimentEdit.hex", [] { return editorUnderTest<ImpedimentEdit>(nullptr); },
        0 },
};

class EditorSettingsBlock : public ::testing::TestWithParam<EditorBlockCase> { };

// The golden block read into the real editor takes its place and list layout, and the
// editor's own block then holds them in the same format.
TEST_P(EditorSettingsBlock, TheGoldenBlockLoadsAndTheEditorWritesItBack)
{
    const QByteArray golden = serialtest::goldenFile(GetParam().file);
    ASSERT_FALSE(golden.isEmpty()) << serialtest::dataPath(GetParam().file).toStdString();
    serialtest::SampleEditor expected(GetParam().listColumns);
    ASSERT_TRUE(FramedBlock::load(golden, expected.serializer()));

    EditorUnderTest editor = GetParam().make();
    ASSERT_EQ(editor.list != nullptr, GetParam().listColumns > 0);
    if (editor.list) {
        ASSERT_EQ(editor.list->columnTotal(), GetParam().listColumns);
    }
    ASSERT_TRUE(FramedBlock::loadWithBackup(golden, editor.serialize));
    if (editor.list) {
        EXPECT_EQ(editor.list->getHeaderState(), *expected.list);
    }

    const QByteArray stored = FramedBlock::store(editor.serialize);
    serialtest::SampleEditor written(GetParam().listColumns);
    ASSERT_TRUE(FramedBlock::load(stored, written.serializer()));
    EXPECT_EQ(serialtest::spaced(FramedBlock::store(written.serializer())), serialtest::spaced(stored))
        << "the format's model gives the editor's bytes back";
    EXPECT_EQ(written.placement.current, editor.window->geometry());
    EXPECT_EQ(written.list, expected.list);
}

// A damaged block leaves the editor as it was built: what was read before the damage
// is undone by reading the editor's own state back, as the format says. So its window
// ends as its own placement read back would put it (inside the work area), its columns
// as built; an unsorted list is sorted by its first column until its load sets its own.
TEST_P(EditorSettingsBlock, ADamagedBlockLeavesTheEditorAsBuilt)
{
    QByteArray damaged = serialtest::goldenFile(GetParam().file);
    ASSERT_GT(damaged.size(), 12);
    damaged[damaged.size() - 6] = 'X';
    EditorUnderTest editor = GetParam().make();
    const ListHeaderState columns = editor.list ? editor.list->getHeaderState() : ListHeaderState();
    EXPECT_FALSE(FramedBlock::loadWithBackup(damaged, editor.serialize));

    EditorUnderTest reference = GetParam().make();
    ASSERT_TRUE(FramedBlock::load(FramedBlock::store(reference.serialize), reference.serialize));
    EXPECT_EQ(editor.window->geometry(), reference.window->geometry());
    if (editor.list) {
        EXPECT_EQ(editor.list->getHeaderState().columns, columns.columns);
    }
}

INSTANTIATE_TEST_SUITE_P(Editors, EditorSettingsBlock, ::testing::ValuesIn(editorBlockCases),
    [](const ::testing::TestParamInfo<EditorBlockCase>& info) { return std::string(info.param.name); });

} // namespace
