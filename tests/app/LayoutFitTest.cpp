#include "admin/LoginBrowse.h"
#include "admin/LoginEdit.h"
#include "admin/MilestoneBrowse.h"
#include "admin/MilestoneEdit.h"
#include "admin/ProductBrowse.h"
#include "admin/ProductEdit.h"
#include "admin/TagBrowse.h"
#include "admin/TagEdit.h"
#include "app/MainWindow.h"
#include "backlog/StoryEdit.h"
#include "backlog/TaskEdit.h"
#include "db/DBConnect.h"
#include "framework/ui/ElidingLabel.h"
#include "framework/ui/LayoutZoom.h"
#include "framework/ui/PromptSeam.h"
#include "framework/ui/TopWindow.h"
#include "impediments/ImpedimentEdit.h"
#include "sprints/SprintBrowseDlg.h"
#include "sprints/SprintEdit.h"
#include "sprints/SprintReportsDlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <tuple>

// Every text of every dialog fits the rectangle its layout gives it, and every
// column title of its lists fits its header, at the desktop's font and at a
// larger one, once the layouts are zoomed for that font.

namespace {

struct FontCase {
    const char* name;
    double pointSizeFactor; // of the application's font as the platform gives it
};

const FontCase fontCases[] = {
    { "DefaultFont", 1.0 },
    { "LargerFont", 1.6 },
};

struct WindowCase {
    const char* name;
    std::function<std::unique_ptr<QWidget>()> make;
};

std::unique_ptr<QWidget> mainWindowWithTabs()
{
    auto window = std::make_unique<MainWindow>();
    window->m_product_id.add(mv::Value(1), mv::Value("Alpha"));
    window->m_product_id.setData(mv::Value(1));
    window->ProductChanged();
    mv::resizeToLayout(*window);
    return window;
}

const WindowCase windowCases[] = {
    { "ConnectionDialog", [] { return std::make_unique<DBConnect>(); } },
    { "MainWindow", mainWindowWithTabs },
    { "StoryEditor", [] { return std::make_unique<StoryEdit>(); } },
    { "TaskEditor", [] { return std::make_unique<TaskEdit>(); } },
    { "SprintEditor", [] { return std::make_unique<SprintEdit>(); } },
    { "SprintReports", [] { return std::make_unique<SprintReportsDlg>(); } },
    { "SprintPicker", [] { return std::make_unique<SprintBrowseDlg>(); } },
    { "ImpedimentEditor", [] { return std::make_unique<ImpedimentEdit>(); } },
    { "ProductList", [] { return std::make_unique<ProductBrowse>(); } },
    { "ProductEditor", [] { return std::make_unique<ProductEdit>(); } },
    { "LoginList", [] { return std::make_unique<LoginBrowse>(); } },
    { "LoginEditor", [] { return std::make_unique<LoginEdit>(); } },
    { "TagList", [] { return std::make_unique<TagBrowse>(); } },
    { "TagEditor", [] { return std::make_unique<TagEdit>(); } },
    { "MilestoneList", [] { return std::make_unique<MilestoneBrowse>(); } },
    { "MilestoneEditor", [] { return std::make_unique<MilestoneEdit>(); } },
};

// A failing case prints by its name, not as bytes.
void PrintTo(const FontCase& font, std::ostream* out)
{
    *out << font.name;
}
void PrintTo(const WindowCase& window, std::ostream* out)
{
    *out << window.name;
}

// What a push button needs around its text, as the style draws it: the frame and the
// button margin. The style's own size hint also has a minimum width of its taste,
// which the layouts never followed (their OK buttons are narrower), so it is not used.
QSize pushButtonNeeds(const QPushButton& button)
{
    const QStyle* style = button.style();
    const int frame = 2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &button);
    const int margin = style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, &button);
    const QSize text = button.fontMetrics().size(Qt::TextShowMnemonic, button.text());
    return text + QSize(frame + margin, frame);
}

// A check box needs its box beside its text; its size hint's height also makes room for a
// focus frame around the text, but a check box no taller than its text and box shows both whole.
QSize checkBoxNeeds(const QCheckBox& option)
{
    const int box = option.style()->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, &option);
    return { option.sizeHint().width(), std::max(box, option.fontMetrics().height()) };
}

// The size the widget's text needs, for the widgets that show one.
std::optional<QSize> textNeeds(const QWidget& widget)
{
    // An eliding label shortens its text to the width it is given and shows it whole as its
    // tip; only its height must hold a line.
    if (const auto* eliding = qobject_cast<const mv::ElidingLabel*>(&widget))
        return eliding->text().isEmpty() ? std::nullopt
                                         : std::optional(QSize(0, eliding->sizeHint().height()));
    if (const auto* label = qobject_cast<const QLabel*>(&widget))
        return label->text().isEmpty() ? std::nullopt : std::optional(label->sizeHint());
    if (const auto* button = qobject_cast<const QPushButton*>(&widget))
        return button->text().isEmpty() ? std::nullopt : std::optional(pushButtonNeeds(*button));
    if (const auto* option = qobject_cast<const QCheckBox*>(&widget))
        return option->text().isEmpty() ? std::nullopt : std::optional(checkBoxNeeds(*option));
    return std::nullopt;
}

QString describe(const QWidget& widget, const QSize& needs)
{
    QString text;
    if (const auto* label = qobject_cast<const QLabel*>(&widget))
        text = label->text();
    else if (const auto* button = qobject_cast<const QAbstractButton*>(&widget))
        text = button->text();
    return QStringLiteral("%1 \"%2\" needs %3x%4, has %5x%6")
        .arg(widget.objectName(), text)
        .arg(needs.width())
        .arg(needs.height())
        .arg(widget.width())
        .arg(widget.height());
}

// The name of the nearest widget around the list that the program named (the lists
// themselves have none; Qt names some of its own inner widgets "qt_...").
QString nameAround(const QWidget& list)
{
    for (const QWidget* widget = &list; widget; widget = widget->parentWidget())
        if (!widget->objectName().isEmpty() && !widget->objectName().startsWith(QStringLiteral("qt_")))
            return widget->objectName();
    return QStringLiteral("list");
}

// The column titles of the window's visible lists that their headers cut, measured
// against the room the style gives a title: the section less its margins and, on
// the column the list is sorted by, less the sort arrow.
QStringList cutColumnTitles(const QWidget& window)
{
    QStringList cut;
    for (const QTableView* list : window.findChildren<QTableView*>()) {
        if (!list->isVisibleTo(&window))
            continue;
        const QHeaderView* header = list->horizontalHeader();
        for (int section = 0; section < header->count(); ++section) {
            if (header->isSectionHidden(section))
                continue;
            QStyleOptionHeader option;
            option.initFrom(header);
            option.orientation = Qt::Horizontal;
            option.rect = QRect(0, 0, header->sectionSize(section), header->height());
            option.text = list->model()->headerData(section, Qt::Horizontal).toString();
            const bool sorted = header->isSortIndicatorShown() && header->sortIndicatorSection() == section;
            option.sortIndicator = sorted ? QStyleOptionHeader::SortDown : QStyleOptionHeader::None;
            const int room = header->style()->subElementRect(QStyle::SE_HeaderLabel, &option, header).width();
            const int needs = header->fontMetrics().horizontalAdvance(option.text);
            if (needs > room)
                cut << QStringLiteral("%1 column \"%2\" needs %3, has %4")
                           .arg(nameAround(*list), option.text)
                           .arg(needs)
                           .arg(room);
        }
    }
    return cut;
}

// The texts of the window's visible widgets that do not fit their rectangles.
QStringList cutTexts(const QWidget& window)
{
    QStringList cut = cutColumnTitles(window);
    int checked = 0;
    for (const QWidget* widget : window.findChildren<QWidget*>()) {
        if (!widget->isVisibleTo(&window))
            continue;
        const std::optional<QSize> needs = textNeeds(*widget);
        if (!needs)
            continue;
        ++checked;
        if (needs->width() > widget->width() || needs->height() > widget->height())
            cut << describe(*widget, *needs);
    }
    if (checked == 0)
        cut << QStringLiteral("no text was checked");
    return cut;
}

class LayoutFit : public ::testing::TestWithParam<std::tuple<FontCase, WindowCase>> {
protected:
    void SetUp() override
    {
        QFont font = m_savedFont;
        font.setPointSizeF(font.pointSizeF() * std::get<0>(GetParam()).pointSizeFactor);
        QApplication::setFont(font);
        mv::LayoutZoom::setCurrent(mv::LayoutZoom::forFont(font));
    }
    void TearDown() override
    {
        mv::LayoutZoom::setCurrent(m_savedZoom);
        QApplication::setFont(m_savedFont);
    }

    // Without a database the panels report their load errors: the seam answers them.
    mv::PromptSeam prompts;

private:
    const QFont m_savedFont = QApplication::font();
    const mv::LayoutZoom m_savedZoom = mv::LayoutZoom::current();
};

TEST_P(LayoutFit, EveryTextFitsItsPlace)
{
    const std::unique_ptr<QWidget> window = std::get<1>(GetParam()).make();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    const QList<QTabWidget*> tabs = window->findChildren<QTabWidget*>();
    QStringList cut = cutTexts(*window);
    for (QTabWidget* tab : tabs) {
        for (int page = 0; page < tab->count(); ++page) {
            tab->setCurrentIndex(page);
            QApplication::processEvents();
            cut << cutTexts(*window);
        }
    }
    cut.removeDuplicates();
    EXPECT_TRUE(cut.isEmpty()) << cut.join(u'\n').toStdString();
}

// Where the window shows the button, or why it does not.
std::optional<QString> outOfReach(const mv::TopWindow& window, const QPushButton& button)
{
    const QRect seen(button.mapTo(&window, QPoint()), button.size());
    if (!window.rect().contains(seen))
        return QStringLiteral("%1 lies out of the window").arg(button.objectName());
    for (const QScrollBar* bar : window.findChildren<QScrollBar*>(Qt::FindDirectChildrenOnly))
        if (bar->isVisibleTo(&window) && bar->geometry().intersects(seen))
            return QStringLiteral("%1 lies under a scroll bar").arg(button.objectName());
    return std::nullopt;
}

// However large the font makes a layout, the window opens whole on the screen (the
// offscreen screen is 800 x 600, smaller than the largest layouts), and every button
// it shows is brought into view when the keyboard reaches it.
TEST_P(LayoutFit, OpensWholeOnTheScreenWithEveryButtonInReach)
{
    const std::unique_ptr<QWidget> window = std::get<1>(GetParam()).make();
    auto* top = dynamic_cast<mv::TopWindow*>(window.get());
    ASSERT_NE(top, nullptr);
    QRect frame;
    QStringList unreachable;
    QObject scope;
    QTimer::singleShot(0, &scope, [&] {
        frame = top->frameGeometry();
        if (!QTest::qWaitForWindowActive(top))
            unreachable << QStringLiteral("the window never became active");
        for (QPushButton* button : top->findChildren<QPushButton*>()) {
            if (!button->isVisibleTo(top) || !button->isEnabled())
                continue;
            button->setFocus();
            if (!QTest::qWaitFor([&] { return button->hasFocus(); }))
                unreachable << QStringLiteral("%1 takes no focus").arg(button->objectName());
            else if (const std::optional<QString> why = outOfReach(*top, *button))
                unreachable << *why;
        }
        top->breakLoop(mv::TopWindow::IdCancel);
    });
    top->run();
    top->closeWindow();
    const QRect available = top->screen()->availableGeometry();
    EXPECT_TRUE(available.contains(frame))
        << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height()
        << " on a screen of " << available.width() << "x" << available.height();
    EXPECT_TRUE(unreachable.isEmpty()) << unreachable.join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Windows, LayoutFit,
    ::testing::Combine(::testing::ValuesIn(fontCases), ::testing::ValuesIn(windowCases)),
    [](const ::testing::TestParamInfo<std::tuple<FontCase, WindowCase>>& info) {
        return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
    });

} // namespace
