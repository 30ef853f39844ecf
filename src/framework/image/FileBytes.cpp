/*
 * Writes bytes to a path through QSaveFile, setting the mode only on files it newly creates.
 */
#include "framework/image/FileBytes.h"

#include <QFile>
#include <QSaveFile>

namespace mv {

bool writeFileBytes(const QString& path, const QByteArray& bytes)
{
    if (path.isEmpty())
        return false;
    // Checked before writing, since the file exists afterwards either way.
    const bool existed = QFile::exists(path);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(bytes) != bytes.size()) {
        // After cancelWriting, commit discards the temporary file and leaves the target as it was.
        file.cancelWriting();
        file.commit();
        return false;
    }
    if (!file.commit())
        return false;
    if (!existed) {
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser
                | QFileDevice::WriteUser | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    }
    return true;
}

} // namespace mv
