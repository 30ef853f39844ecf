#pragma once

#include "framework/core/Value.h"
#include "framework/serial/ListBlock.h"
#include "framework/serial/SerialStream.h"
#include "framework/serial/SettingsBlocks.h"
#include "framework/serial/WindowPlacement.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cctype>
#include <optional>
#include <string>

namespace serialtest {

// Bytes from spaced hex; a '#' starts a comment that runs to the end of the line.
inline QByteArray hex(const QByteArray& text)
{
    QByteArray digits;
    for (const QByteArray& line : text.split('\n')) {
        const qsizetype comment = line.indexOf('#');
        digits += comment < 0 ? line : line.left(comment);
    }
    return QByteArray::fromHex(digits);
}

// Bytes as spaced hex, for readable failure messages.
inline std::string spaced(const QByteArray& bytes)
{
    return bytes.toHex(' ').toUpper().toStdString();
}

inline QString dataPath(const char* name)
{
    // Not from __FILE__: ccache's base folder makes that a path relative to the build folder.
    return QStringLiteral(MARVOLANE_TEST_DATA "/settings/") + QString::fromUtf8(name);
}

inline QByteArray goldenFile(const char* name)
{
    QFile file(dataPath(name));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return hex(file.readAll());
}

// A test name from a golden file's name: "wrong-magic.hex" gives "WrongMagic".
inline std::string caseName(const char* file)
{
    std::string name;
    bool wordStart = true;
    for (const char* c = file; *c && *c != '.'; ++c) {
        const auto letter = static_cast<unsigned char>(*c);
        if (!std::isalnum(letter)) {
            wordStart = true;
            continue;
        }
        name += wordStart ? static_cast<char>(std::toupper(letter)) : *c;
        wordStart = false;
    }
    return name;
}

inline mv::ListHeaderState plainColumns(int count)
{
    mv::ListHeaderState state;
    for (int i = 0; i < count; ++i)
        state.columns.push_back({ i, 1.0, true });
    return state;
}

inline mv::SettingsBlocks programBlocks()
{
    mv::SettingsBlocks blocks;
    for (const char* name : { "ImpedimentEdit", "TaskEdit", "StoryEdit", "SprintEdit" })
        blocks.registerName(QString::fromUtf8(name));
    return blocks;
}

// What the program's main window keeps in the settings file, in the same order and
// with the same versions, so that the framework pieces are exercised as one file.
struct SampleMainWindow {
    mv::WindowPlacement placement { QRect(90, 90, 1000, 700), QRect(90, 90, 1000, 700), false, false };
    mv::Value host = mv::Value::wide("");
    mv::Value port = mv::Value(std::int64_t { 5432 });
    mv::Value spinUp, spinDown;
    mv::Value dbname = mv::Value::wide("");
    mv::Value user = mv::Value::wide("");
    mv::ListHeaderState sprints = plainColumns(3);
    mv::ListHeaderState backlog = plainColumns(2);
    mv::ListHeaderState impediments = plainColumns(1);
    mv::ListHeaderState allStories = plainColumns(1);
    mv::SettingsBlocks blocks = programBlocks();

    void serialize(mv::SerialStream& s)
    {
        const int version = s.version(3);
        placement.serialize(s);
        serializeConnection(s);
        if (version >= 2) {
            mv::serializeListBlock(s, sprints);
            mv::serializeListBlock(s, backlog);
            mv::serializeListBlock(s, impediments);
            blocks.serialize(s);
        }
        if (version >= 3)
            mv::serializeListBlock(s, allStories);
    }

    void serializeConnection(mv::SerialStream& s)
    {
        s.version(1);
        s.value(host);
        s.value(port);
        serializeButton(s, spinUp);
        serializeButton(s, spinDown);
        s.value(dbname);
        s.value(user);
    }

    // A button has no content of its own: a void value leaves it as it is.
    static void serializeButton(mv::SerialStream& s, mv::Value& button)
    {
        mv::Value read;
        s.value(s.isStoring() ? button : read);
        if (s.isLoading() && !read.isVoid())
            button = read;
    }

    mv::SerializeFunction serializer()
    {
        return [this](mv::SerialStream& s) { serialize(s); };
    }

    bool sameAs(const SampleMainWindow& o) const
    {
        return placement == o.placement && host == o.host && host.kind() == o.host.kind() && port == o.port
            && port.kind() == o.port.kind() && dbname == o.dbname && user == o.user && sprints == o.sprints
            && backlog == o.backlog && impediments == o.impediments && allStories == o.allStories
            && blocks.names() == o.blocks.names() && blocksEqual(o);
    }

    bool blocksEqual(const SampleMainWindow& o) const
    {
        for (const QString& name : blocks.names())
            if (blocks.block(name) != o.blocks.block(name))
                return false;
        return true;
    }
};

// What a work-item editor keeps in its named block, in the same order and with the
// same versions: its placement and, for two of them, the layout of the list inside.
struct SampleEditor {
    explicit SampleEditor(int listColumns)
    {
        if (listColumns > 0)
            list = plainColumns(listColumns);
    }

    mv::WindowPlacement placement { QRect(30, 30, 200, 100), QRect(30, 30, 200, 100), false, false };
    std::optional<mv::ListHeaderState> list;

    void serialize(mv::SerialStream& s)
    {
        s.version(1);
        placement.serialize(s);
        if (list)
            mv::serializeListBlock(s, *list);
    }

    mv::SerializeFunction serializer()
    {
        return [this](mv::SerialStream& s) { serialize(s); };
    }
};

} // namespace serialtest
