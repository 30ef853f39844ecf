#pragma once

#include "framework/serial/SerialStream.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace mv {

// The file that keeps the program's settings between runs:
// <home>/.upp/<title>/<title>.cfg, one framed block, always rewritten whole.
class SettingsFile {
public:
    // $HOME, or the account's home folder from the password database when HOME is
    // unset or empty (a fixed folder would lose every other account's settings).
    static QString homeFolder();
    // The running executable's file name without folder and extension.
    static QString executableTitle();
    static QString defaultPath();

    explicit SettingsFile(QString path = defaultPath());
    const QString& path() const { return m_path; }

    // Reads the whole file into the target; on a fault every part returns to its state
    // before the call. A missing or unreadable file, or one that is no regular file,
    // changes nothing. False on either.
    bool load(const SerializeFunction& serialize) const;
    // Writes the target's framed state whole (AtomicFile), first removing the stale
    // temporaries of an earlier save that a crash cut short; false when the file could
    // not be written, in which case the old file is left as it was.
    bool store(const SerializeFunction& serialize) const;

    // The file's bytes, at most the first 16 MiB of them.
    static std::optional<QByteArray> readWhole(const QString& path);

private:
    // Creates the missing folders of the path with mode 0755.
    bool ensureFolder() const;

    QString m_path;
};

} // namespace mv
