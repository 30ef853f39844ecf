/*
 * Tests AddWorkItemColumns, which adds visible columns to a ListControl after its index columns.
 * One test gives a column both a painter and a converter. It checks that painting hands the raw
 * value to the painter, while accessible text and sorting use the converted text. The other checks
 * that index columns stay out of the column total, and that a column hidden at start can be shown
 * and sorted by a header click.
 */
#include "common/WorkItemColumns.h"

#include "framework/ui/list/ListControl.h"

#include <QHeaderView>
#include <QTest>

#include <gtest/gtest.h>

#include <set>

namespace {

constexpr mv::SqlId ID { "ID" };
constexpr mv::SqlId OWNER { "OWNER" };
constexpr mv::SqlId NAME { "NAME" };
constexpr mv::SqlId TAGS { "TAGS" };
constexpr mv::SqlId NOTES { "NOTES" };

// Converter: id 1 reads "Zeta" and any other id "Alpha", so sorting by converted text reverses the
// id order.
QString tagName(const mv::Value& id)
{
    return id.toInt() == 1 ? QStringLiteral("Zeta") : QStringLiteral("Alpha");
}

QStringList namesInRowOrder(const mv::ListControl& list)
{
    QStringList names;
    for (int row = 0; row < list.rowCount(); ++row)
        names << list.get(row, NAME).toQString();
    return names;
}

TEST(WorkItemColumns, AColumnWithPainterAndConverterIsDrawnByOneAndReadAndSortedByTheOther)
{
    std::set<int> painted;
    WorkItemColumn tags { TAGS, "Tags", 7, mv::ListDisplayKind::Text, tagName };
    tags.painter = [&](QPainter&, const QRect&, const mv::Value& value, const QStyleOptionViewItem&) {
        painted.insert(value.toInt());
    };
    mv::ListControl list;
    list.addIndex(ID);
    AddWorkItemColumns(list, { { NAME, "Name", 10 }, tags });
    list.appendRow({ mv::Value(1), mv::Value("first"), mv::Value(1) });
    list.appendRow({ mv::Value(2), mv::Value("second"), mv::Value(2) });

    list.resize(300, 200);
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    // Grabbing the viewport forces a paint, so the painter runs for both rows.
    list.viewport()->grab();
    EXPECT_EQ(painted, (std::set<int> { 1, 2 }));

    const mv::ListModel& model = list.listModel();
    EXPECT_EQ(model.data(model.index(0, 1), Qt::AccessibleTextRole).toString(), QStringLiteral("Zeta"));
    // Ascending by converted text puts "Alpha", the row named "second", before "Zeta".
    list.sortBy(1, false);
    EXPECT_EQ(namesInRowOrder(list), (QStringList { QStringLiteral("second"), QStringLiteral("first") }));
}

TEST(WorkItemColumns, ColumnsFollowTheIndexesAndOneHiddenAtStartSortsOnceShown)
{
    mv::ListControl list;
    list.addIndex(ID);
    list.addIndex(OWNER);
    AddWorkItemColumns(
        list, { { NAME, "Name", 10 }, { NOTES, "Notes", 5, mv::ListDisplayKind::Text, {}, HiddenAtStart } });
    list.appendRow({ mv::Value(1), mv::Value(7), mv::Value("first"), mv::Value("b") });
    list.appendRow({ mv::Value(2), mv::Value(8), mv::Value("second"), mv::Value("a") });
    // The two index columns do not count in columnTotal, yet OWNER can still be read by its id.
    ASSERT_EQ(list.columnTotal(), 2);
    EXPECT_EQ(list.get(0, OWNER), mv::Value(7));
    EXPECT_FALSE(list.isColumnVisible(1));

    list.setColumnVisible(1, true);
    list.resize(300, 200);
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    QHeaderView* header = list.horizontalHeader();
    // Clicking the middle of column 1's header, the Notes column, sorts by it: "a" before "b" puts
    // "second" first.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
        QPoint(header->sectionViewportPosition(1) + header->sectionSize(1) / 2, header->height() / 2));
    EXPECT_EQ(namesInRowOrder(list), (QStringList { QStringLiteral("second"), QStringLiteral("first") }));
}

} // namespace
