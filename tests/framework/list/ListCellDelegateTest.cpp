#include "ListTestSupport.h"

#include <QImage>
#include <QStyledItemDelegate>
#include <QTest>

#include <gtest/gtest.h>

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

} // namespace
