#include "backlog/StoryBrowse.h"
#include "sprints/SprintEdit.h"

#include <QAbstractButton>
#include <QTabBar>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

// Tab walks through a window's controls in the order they stand in its layout, also
// where a panel, a page or a hosted control is put in after the layout was built.

namespace {

struct TabOrderSetup {
    std::unique_ptr<QWidget> window;
    // The controls in the order Tab must reach them; others may come between.
    std::vector<QWidget*> expected;
};

struct TabOrderCase {
    const char* name;
    std::function<TabOrderSetup()> make;
};

void PrintTo(const TabOrderCase& c, std::ostream* out)
{
    *out << c.name;
}

// A failing case names the controls: by member name, else by their text, else by kind.
std::string nameOf(const QWidget* widget)
{
    if (!widget->objectName().isEmpty())
        return widget->objectName().toStdString();
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
        return button->text().toStdString();
    return widget->metaObject()->className();
}

std::vector<std::string> namesOf(const std::vector<QWidget*>& widgets)
{
    std::vector<std::string> names;
    for (const QWidget* widget : widgets)
        names.push_back(nameOf(widget));
    return names;
}

// The expected controls in the order the window's focus chain reaches them.
std::vector<QWidget*> reachedInOrder(QWidget& window, const std::vector<QWidget*>& expected)
{
    std::vector<QWidget*> reached;
    for (QWidget* widget = window.nextInFocusChain(); widget && widget != &window;
         widget = widget->nextInFocusChain())
        if (std::find(expected.begin(), expected.end(), widget) != expected.end())
            reached.push_back(widget);
    return reached;
}

TabOrderSetup productBacklogButtons()
{
    auto list = std::make_unique<StoryBrowse>();
    list->InitProductBacklog();
    list->ShowFilter(true);
    StoryBrowse& l = *list;
    std::vector<QWidget*> expected { &l.m_array, &l.m_button_insert, &l.m_button_edit, &l.m_button_delete,
        &l.m_button_set_sprint, &l.m_button_unset_sprint, l.m_save_importances, &l.story_filter.m_filter_by,
        &l.story_filter.m_filter };
    return { std::move(list), std::move(expected) };
}

TabOrderSetup filterByName()
{
    auto list = std::make_unique<StoryBrowse>();
    list->InitProductBacklog();
    list->ShowFilter(true);
    StoryFilter& filter = list->story_filter;
    filter.m_filter_by.setData(mv::Value(StoryFilter::ByName));
    filter.OnFilterBy();
    std::vector<QWidget*> expected { &filter.m_filter_by, &filter.name_edit, &filter.m_filter };
    return { std::move(list), std::move(expected) };
}

TabOrderSetup sprintEditorPages()
{
    auto edit = std::make_unique<SprintEdit>();
    StoryBrowse& stories = edit->StoryList();
    std::vector<QWidget*> expected { &edit->m_man_days_available, edit->m_tab.tabBar(), &stories.m_array,
        &stories.m_button_insert, &stories.m_button_delete, &stories.m_button_unset_sprint, &edit->Notes(),
        &edit->ok, &edit->cancel, &edit->m_help };
    return { std::move(edit), std::move(expected) };
}

// Every widget of the window once the chain has come round: none was cut out of it.
qsizetype chainLength(QWidget& window)
{
    qsizetype length = 0;
    for (QWidget* widget = window.nextInFocusChain(); widget && widget != &window;
         widget = widget->nextInFocusChain())
        ++length;
    return length;
}

class WorkItemTabOrder : public ::testing::TestWithParam<TabOrderCase> { };

TEST_P(WorkItemTabOrder, TabFollowsTheLayout)
{
    const TabOrderSetup setup = GetParam().make();
    EXPECT_EQ(namesOf(reachedInOrder(*setup.window, setup.expected)), namesOf(setup.expected));
    EXPECT_EQ(chainLength(*setup.window), setup.window->findChildren<QWidget*>().size());
}

INSTANTIATE_TEST_SUITE_P(Windows, WorkItemTabOrder,
    ::testing::Values(TabOrderCase { "ProductBacklogButtonRow", productBacklogButtons },
        TabOrderCase { "StoryFilterByName", filterByName },
        TabOrderCase { "SprintEditorPages", sprintEditorPages }),
    [](const ::testing::TestParamInfo<TabOrderCase>& info) { return std::string(info.param.name); });

} // namespace
