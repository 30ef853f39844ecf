/*
 * Packs dragged row numbers into mime data that remembers its source list. The constructor
 * serialises the rows, and fromList checks the type, source and format before a drop reads rows().
 */
#include "framework/ui/list/ListMimeData.h"

#include "framework/ui/list/ListControl.h"

#include <QDataStream>
#include <QIODevice>

namespace mv {

QString ListMimeData::format()
{
    return QStringLiteral("array");
}

ListMimeData::ListMimeData(ListControl* source, std::vector<int> rows)
    : m_source(source)
    , m_rows(std::move(rows))
{
    // The bytes are for anyone who lists the formats; the drop reads the members.
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    // The payload is a qint32 count followed by each row as a qint32; rows 4 and 7 give 2, 4, 7.
    stream << static_cast<qint32>(m_rows.size());
    for (int row : m_rows)
        stream << static_cast<qint32>(row);
    setData(format(), bytes);
}

const ListMimeData* ListMimeData::fromList(const QMimeData* data, const ListControl* list)
{
    const auto* rows = qobject_cast<const ListMimeData*>(data);
    if (!rows || !list || rows->source() != list || !rows->hasFormat(format()))
        return nullptr;
    return rows;
}

} // namespace mv
