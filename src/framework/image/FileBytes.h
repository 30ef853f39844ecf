#pragma once

#include <QByteArray>
#include <QString>

namespace mv {

// Writes the bytes to the file all at once: through a temporary file that replaces the
// target only once everything is on disk, so a failed write leaves an older file as it
// was. A new file gets mode 0644. False when anything fails.
bool writeFileBytes(const QString& path, const QByteArray& bytes);

} // namespace mv
