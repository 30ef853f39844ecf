#pragma once

#include <QByteArray>
#include <QString>

namespace mv {

// The program's help topics: rich texts carried zlib-compressed in the program,
// registered at start under their group and looked up by their "topic://" name.
// A group is written "<Package/Folder.tpp/all.i>"; its topic Name is then found
// as "topic://Package/Folder/Name".
class HelpTopicStore {
public:
    // Registering the same topic again replaces it.
    static void registerTopic(const QString& group, const QString& name, const QString& title,
        const unsigned char* compressed, int compressedLength);

    static bool contains(const QString& path);
    // The unpacked text; a null string when no such topic is registered or its data
    // does not unpack.
    static QString text(const QString& path);
    static QString title(const QString& path);

    // The "topic://" name of a topic of a group; empty for a group not written as above.
    static QString pathOf(const QString& group, const QString& name);

    // zlib's own stream format, as the topics are stored.
    static QByteArray pack(const QByteArray& data);
    // A null array when the data is not a whole zlib stream.
    static QByteArray unpack(const QByteArray& compressed);
};

} // namespace mv
