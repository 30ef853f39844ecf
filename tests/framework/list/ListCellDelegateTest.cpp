#include "ListTestSupport.h"

#include "framework/ui/list/ListCellDelegate.h"

#include <QApplication>
#include <QImage>
#include <QProxyStyle>
#include <QStyledItemDelegate>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

using namespace listtest;

namespace {

// How the list is shown when its cells are drawn.
struct CellLook {
    const char* name;
    int width; // narrow enough, the longer texts are elided
    bool focused;
    bool enabled;
};

void PrintTo(const CellLook& look, std::ostream* out)
{
    *out << look.name;
}

class ListCellLookTest : public ::testing::TestWithParam<CellLook> {
protected:
    // Texts that fit, texts cut short (a note of several hundred letters too), a
    // text twice, an empty cell, numbers aligned right, a selected row and the
    // cursor's row.
    void SetUp() override
    {
        defineColumns(list);
        list.listModel().setColumnDisplay(1, mv::ListDisplayKind::Number);
        std::vector<mv::ListModel::Row> rows;
        const QStringList names { QStringLiteral("Short"), QString(),
            QStringLiteral("A much longer story name that will not fit in a narrow column at all"),
            QStringLiteral("Ünïcode ßtory — ñame"), QStringLiteral("gjpqy descenders"),
            QStringLiteral("Agreed with the customer in the review; the old screen stays. ").repeated(7),
            QStringLiteral("Short") };
        for (int i = 0; i < names.size(); ++i)
            rows.push_back({ mv::Value(i + 1), mv::Value(names[i]), mv::Value(12345.5 * (i + 1)),
                mv::Value(mv::Date(2024, 1, i + 1)) });
        list.appendRows(std::move(rows));
        list.setMultiSelect(true);
        list.resize(GetParam().width, 200);
        list.setEnabled(GetParam().enabled);
        list.show();
        if (GetParam().focused) {
            list.activateWindow();
            list.setFocus();
        }
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
        list.setCursorRow(3);
        list.selectionModel()->select(
            list.model()->index(1, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }

    QImage cells() { return list.viewport()->grab().toImage(); }

    mv::ListControl list;
};

// Drawn at the list's width, at a narrower one and at the first again (the texts
// laid out before are drawn from what was kept), as the style draws them.
TEST_P(ListCellLookTest, CellsLookAsTheStyleDrawsThem)
{
    const QSize first = list.size();
    const QSize narrower(first.width() * 2 / 3, first.height());
    const auto atSizes = [&] {
        std::vector<QImage> images;
        for (const QSize size : { first, narrower, first }) {
            list.resize(size);
            images.push_back(cells());
        }
        return images;
    };
    const std::vector<QImage> drawn = atSizes();
    list.setItemDelegate(new QStyledItemDelegate(&list));
    const std::vector<QImage> byStyle = atSizes();
    for (size_t i = 0; i < drawn.size(); ++i) {
        ASSERT_EQ(drawn[i].size(), byStyle[i].size()) << "image " << i;
        EXPECT_TRUE(drawn[i] == byStyle[i]) << "image " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Looks, ListCellLookTest,
    ::testing::Values(CellLook { "wide_focused", 700, true, true },
        CellLook { "narrow_focused", 220, true, true }, CellLook { "wide_unfocused", 700, false, true },
        CellLook { "narrow_disabled", 220, false, false }),
    [](const ::testing::TestParamInfo<CellLook>& info) { return std::string(info.param.name); });

// Cells drawn from kept texts against a list the style draws alone, after each of a
// seeded run of changes to the font, the width, the alignment and the texts (texts
// shown before coming back among them): a kept text must never outlive what it was
// laid out for.
TEST(ListCellTexts, NoKeptTextOutlivesAChangeOfFontWidthAlignmentOrText)
{
    constexpr unsigned seed = 20261214;
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    const auto below = [&](int bound) { return std::uniform_int_distribution<int>(0, bound - 1)(random); };
    const QStringList texts { QStringLiteral("Short"), QStringLiteral("Shorter"), QString(),
        QStringLiteral("A much longer story name that will not fit in a narrow column at all"),
        QStringLiteral("\u00dcn\u00efcode \u00dftory \u2014 \u00f1ame"), QStringLiteral("12345.5"),
        QStringLiteral("\u05e9\u05dc\u05d5\u05dd world, mixed directions in a longer text"),
        QStringLiteral("tab\there, carriage\rreturn, soft\u00adhyphen, e\u0301 combined"),
        QStringLiteral("\U0001F600 \u200b zero width") };
    QFont bold = QApplication::font();
    bold.setBold(true);
    QFont larger = QApplication::font();
    larger.setPointSizeF(larger.pointSizeF() + 3);
    QFont serif(QStringLiteral("DejaVu Serif"));
    const std::vector<QFont> fonts { QApplication::font(), bold, larger, serif };

    mv::ListControl kept;
    mv::ListControl byStyle;
    byStyle.setItemDelegate(new QStyledItemDelegate(&byStyle));
    for (mv::ListControl* list : { &kept, &byStyle }) {
        defineColumns(*list);
        loadRows(*list, 6);
        list->resize(400, 200);
        list->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(list));
    }
    for (int step = 0; step < 40; ++step) {
        std::string what;
        const int change = below(4);
        const int row = below(6);
        const QString text = texts[below(static_cast<int>(texts.size()))];
        const QFont& font = fonts[static_cast<std::size_t>(below(static_cast<int>(fonts.size())))];
        const int width = 150 + below(550);
        const int column = below(3);
        const bool number = below(2) == 1;
        for (mv::ListControl* list : { &kept, &byStyle }) {
            switch (change) {
            case 0:
                list->setFont(font);
                what = "font " + font.toString().toStdString();
                break;
            case 1:
                list->set(row, NAME, mv::Value(text));
                what = "text";
                break;
            case 2:
                list->resize(width, 200);
                what = "width " + std::to_string(width);
                break;
            default:
                list->listModel().setColumnDisplay(
                    column, number ? mv::ListDisplayKind::Number : mv::ListDisplayKind::Text);
                what = "alignment";
            }
        }
        const QImage drawn = kept.viewport()->grab().toImage();
        const QImage expected = byStyle.viewport()->grab().toImage();
        ASSERT_EQ(drawn.size(), expected.size()) << "step " << step << " " << what;
        ASSERT_TRUE(drawn == expected) << "step " << step << " " << what;
    }
}

// Records the longest cell text the style is given to measure or draw.
class TextLengthStyle : public QProxyStyle {
public:
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
        const QWidget* widget) const override
    {
        record(option);
        QProxyStyle::drawControl(element, option, painter, widget);
    }
    QRect subElementRect(SubElement element, const QStyleOption* option, const QWidget* widget) const override
    {
        record(option);
        return QProxyStyle::subElementRect(element, option, widget);
    }
    mutable qsizetype longest = 0;
    mutable bool splitPair = false; // a text given with half a character at the cut

private:
    void record(const QStyleOption* option) const
    {
        const auto* cell = qstyleoption_cast<const QStyleOptionViewItem*>(option);
        if (!cell)
            return;
        longest = std::max(longest, cell->text.size());
        const QString& text = cell->text;
        for (qsizetype i = 0; i < text.size(); ++i)
            splitPair = splitPair
                || (text.at(i).isHighSurrogate()
                    && !(i + 1 < text.size() && text.at(i + 1).isLowSurrogate()));
    }
};

// Notes of a megabyte, one line or many, look as the style draws them, which is
// given no more of them than a cell can show: measuring them whole took a second
// on every repaint of their list.
TEST(ListCellDelegate, HugeTextsLookTheSameWhileTheStyleGetsOnlyTheirStart)
{
    TextLengthStyle style;
    mv::ListControl list;
    list.setStyle(&style);
    defineColumns(list);
    const QStringList texts { QStringLiteral("x").repeated(100000), QStringLiteral("line\n").repeated(20000),
        QStringLiteral("ab\U0001F600").repeated(30000),
        QStringLiteral("\nab") + QStringLiteral("\U0001F600").repeated(3000) };
    std::vector<mv::ListModel::Row> rows;
    for (int i = 0; i < texts.size(); ++i)
        rows.push_back(
            { mv::Value(i + 1), mv::Value(texts[i]), mv::Value(1.0), mv::Value(mv::Date(2024, 1, 1)) });
    list.appendRows(std::move(rows));
    list.resize(400, 200);
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    list.setCursorRow(1); // its cell is left to the style

    const QImage drawn = list.viewport()->grab().toImage();
    EXPECT_GT(style.longest, 0) << "the style measured the cells";
    EXPECT_LE(style.longest, mv::ListCellDelegate::MostCharactersShown + 1);
    EXPECT_FALSE(style.splitPair);
    list.setItemDelegate(new QStyledItemDelegate(&list));
    EXPECT_TRUE(list.viewport()->grab().toImage() == drawn);
}

} // namespace
