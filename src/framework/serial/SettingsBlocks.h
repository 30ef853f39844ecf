#pragma once

#include "framework/serial/SerialStream.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace mv {

// Named byte blocks that travel inside the settings file: the colour selector's
// own two, then one per editor. Names are registered before the program starts and
// are written in that order; each block starts empty. Owners load from and store into
// their block during the run; the blocks reach the disk with the settings file.
class SettingsBlocks {
public:
    // Starts with the colour selector's "PalCtrl" and "DlgSelectColor".
    SettingsBlocks();

    // The table of this process.
    static SettingsBlocks& global();

    // Registering a name twice keeps its first place.
    void registerName(const QString& name);
    bool isRegistered(const QString& name) const;
    QStringList names() const;

    // The bytes of a registered block; empty for an unknown name.
    QByteArray block(const QString& name) const;
    // Ignored for a name that was never registered.
    void setBlock(const QString& name, const QByteArray& bytes);

    // Reads the named framed block into an owner; an empty or damaged block leaves the
    // owner as it was and gives false.
    bool loadBlock(const QString& name, const SerializeFunction& serialize) const;
    // Replaces the named block with the owner's framed state.
    void storeBlock(const QString& name, const SerializeFunction& serialize);

    // Run right before the blocks are stored, so an owner that keeps its state
    // elsewhere (the colour selector) can put it into its block first.
    void setBeforeStore(std::function<void()> refresh);

    // Version 0, count, (name, block) per entry, magic. An entry of an unknown name is
    // dropped, registered names the data lacks keep their block, and nothing changes
    // unless the whole table reads without a fault.
    void serialize(SerialStream& stream);

private:
    struct Entry {
        QString name;
        QByteArray block;
    };
    Entry* find(const QString& name);
    const Entry* find(const QString& name) const;
    void store(SerialStream& stream);
    std::vector<Entry> readEntries(SerialStream& stream) const;

    std::vector<Entry> m_entries;
    std::function<void()> m_beforeStore;
};

// Registers an editor's settings block in the process table; run once per editor
// before the program's entry point.
void RegisterEditorConfig(const QString& name);

} // namespace mv
