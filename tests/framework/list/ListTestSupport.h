#pragma once

#include "framework/ui/list/ListControl.h"

#include <QAbstractItemModelTester>
#include <QStringList>

#include <algorithm>
#include <memory>
#include <numeric>
#include <vector>

namespace listtest {

inline constexpr mv::SqlId ID { "ID" };
inline constexpr mv::SqlId NAME { "NAME" };
inline constexpr mv::SqlId IMPORTANCE { "IMPORTANCE" };
inline constexpr mv::SqlId DONE { "DONE" };

// The positions of the items in the order a stable sort comparing them gives:
// what every faster sort of the list must give too.
template <class Item> std::vector<int> stableOrder(const std::vector<Item>& items, bool descending)
{
    std::vector<int> order(items.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const Item& left = items[static_cast<std::size_t>(a)];
        const Item& right = items[static_cast<std::size_t>(b)];
        return descending ? right.compare(left) < 0 : left.compare(right) < 0;
    });
    return order;
}

// A list of the shape the program's work lists have: a key, a name, an importance
// and a date column, every column sortable.
inline void defineColumns(mv::ListControl& list)
{
    list.addIndex(ID);
    list.addColumn(NAME, QStringLiteral("Name"), 10);
    list.addColumn(IMPORTANCE, QStringLiteral("Importance"), 4);
    list.addColumn(DONE, QStringLiteral("Done"), 4);
    list.setAllSortable();
    list.setColumnsMovable(true);
}

// Rows keyed 1..n named "row1".."rowN" with importance (n - i) * 10.
inline void loadRows(mv::ListControl& list, int count)
{
    std::vector<mv::ListModel::Row> rows;
    for (int i = 1; i <= count; ++i)
        rows.push_back({ mv::Value(i), mv::Value(QStringLiteral("row%1").arg(i)),
            mv::Value((count - i + 1) * 10.0), mv::Value(mv::Date(2024, 1, i)) });
    list.appendRows(std::move(rows));
}

inline std::vector<int> keys(const mv::ListControl& list)
{
    std::vector<int> result;
    for (int row = 0; row < list.rowCount(); ++row)
        result.push_back(list.key(row).toInt());
    return result;
}

// Collects what QAbstractItemModelTester reports: outside QTest::qExec its own
// failures would not fail a gtest test, so it runs in warning mode and the
// warnings are counted.
class ModelTesterWatch {
public:
    explicit ModelTesterWatch(QAbstractItemModel* model)
    {
        s_failures.clear();
        m_previous = qInstallMessageHandler(&ModelTesterWatch::collect);
        m_tester = std::make_unique<QAbstractItemModelTester>(
            model, QAbstractItemModelTester::FailureReportingMode::Warning);
    }
    ~ModelTesterWatch()
    {
        m_tester.reset();
        qInstallMessageHandler(m_previous);
    }
    ModelTesterWatch(const ModelTesterWatch&) = delete;
    ModelTesterWatch& operator=(const ModelTesterWatch&) = delete;

    QStringList failures() const { return s_failures; }

private:
    static void collect(QtMsgType type, const QMessageLogContext&, const QString& message)
    {
        if (type != QtDebugMsg && type != QtInfoMsg)
            s_failures.push_back(message);
    }

    static inline QStringList s_failures;
    QtMessageHandler m_previous = nullptr;
    std::unique_ptr<QAbstractItemModelTester> m_tester;
};

} // namespace listtest
