#include "framework/help/HelpTopicStore.h"

#include <QHash>

#include <zlib.h>

namespace mv {

namespace {

struct Topic {
    QString title;
    QByteArray compressed;
};

QHash<QString, Topic>& topics()
{
    // Built on first use, so it exists whenever the first registration runs, before main or after.
    static QHash<QString, Topic> registered;
    return registered;
}

} // namespace

void HelpTopicStore::registerTopic(const QString& group, const QString& name, const QString& title,
    const unsigned char* compressed, int compressedLength)
{
    // The bytes are copied in; a topic already at that path is replaced.
    topics().insert(pathOf(group, name),
        Topic { title, QByteArray(reinterpret_cast<const char*>(compressed), compressedLength) });
}

bool HelpTopicStore::contains(const QString& path)
{
    return topics().contains(path);
}

QString HelpTopicStore::text(const QString& path)
{
    const auto found = topics().constFind(path);
    if (found == topics().constEnd())
        return QString();
    const QByteArray unpacked = unpack(found->compressed);
    return unpacked.isNull() ? QString() : QString::fromUtf8(unpacked);
}

QString HelpTopicStore::title(const QString& path)
{
    return topics().value(path).title;
}

QString HelpTopicStore::pathOf(const QString& group, const QString& name)
{
    static const QString suffix = QStringLiteral(".tpp/all.i>");
    if (!group.startsWith(u'<') || !group.endsWith(suffix))
        return QString();
    // For "<Pkg/Folder.tpp/all.i>" (22 characters, suffix 11) mid(1, 10) keeps "Pkg/Folder".
    return QStringLiteral("topic://") + group.mid(1, group.size() - 1 - suffix.size()) + u'/' + name;
}

QByteArray HelpTopicStore::pack(const QByteArray& data)
{
    // compressBound is the worst case; compress2 lowers size to what it wrote, and the array is
    // cut there.
    uLongf size = compressBound(uLong(data.size()));
    QByteArray packed(qsizetype(size), Qt::Uninitialized);
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &size,
            reinterpret_cast<const Bytef*>(data.constData()), uLong(data.size()), Z_BEST_COMPRESSION)
        != Z_OK)
        return QByteArray();
    packed.truncate(qsizetype(size));
    return packed;
}

QByteArray HelpTopicStore::unpack(const QByteArray& compressed)
{
    z_stream stream {};
    if (inflateInit(&stream) != Z_OK)
        return QByteArray();
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.constData()));
    stream.avail_in = uInt(compressed.size());
    QByteArray unpacked;
    int result = Z_OK;
    char chunk[4096];
    while (result == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef*>(chunk);
        stream.avail_out = sizeof chunk;
        result = inflate(&stream, Z_NO_FLUSH);
        // Only what inflate wrote into the chunk is kept; the loop ends at the stream's end or at
        // any error.
        unpacked.append(chunk, qsizetype(sizeof chunk - stream.avail_out));
    }
    inflateEnd(&stream);
    // Anything short of the stream's proper end (cut off, damaged) gives no text at all.
    if (result != Z_STREAM_END)
        return QByteArray();
    // An empty stream leaves the array null, which would read as failure, so it becomes empty but
    // non-null.
    if (unpacked.isNull())
        unpacked = QByteArray("");
    return unpacked;
}

} // namespace mv
