#pragma once

#include <QMimeData>
#include <QPointer>

#include <vector>

namespace mv {

class ListControl;

// Rows dragged out of a list, in the internal "array" format. It carries the list
// it came from, so that a list takes a drop only from itself: rows of another
// list (or anything that merely claims the format) are refused.
class ListMimeData : public QMimeData {
    Q_OBJECT
public:
    static QString format();

    ListMimeData(ListControl* source, std::vector<int> rows);

    ListControl* source() const { return m_source; }
    const std::vector<int>& rows() const { return m_rows; }

    // The rows when the data was dragged out of exactly that list, else null.
    static const ListMimeData* fromList(const QMimeData* data, const ListControl* list);

private:
    QPointer<ListControl> m_source;
    std::vector<int> m_rows;
};

} // namespace mv
