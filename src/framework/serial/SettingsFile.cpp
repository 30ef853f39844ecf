#include "framework/serial/SettingsFile.h"

#include "framework/serial/AtomicFile.h"
#include "framework/serial/FramedBlock.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace mv {

namespace {

constexpr mode_t FolderMode = 0755;
// The settings of any run take a few kilobytes.
constexpr qint64 largestFile = qint64(16) << 20;
bool makeFolder(const QString& folder)
{
    const QByteArray name = QFile::encodeName(folder);
    if (::mkdir(name.constData(), FolderMode) != 0)
        return errno == EEXIST;
    // The mode asked of mkdir is narrowed by the umask; the folder is meant to be 0755.
    ::chmod(name.constData(), FolderMode);
    return true;
}

} // namespace

QString SettingsFile::homeFolder()
{
    const char* home = std::getenv("HOME");
    if (home && *home)
        return QFile::decodeName(home);
    if (const passwd* account = ::getpwuid(::getuid()); account && account->pw_dir)
        return QFile::decodeName(account->pw_dir);
    return QStringLiteral("/");
}

QString SettingsFile::executableTitle()
{
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
}

QString SettingsFile::defaultPath()
{
    const QString title = executableTitle();
    return homeFolder() + QStringLiteral("/.upp/") + title + u'/' + title + QStringLiteral(".cfg");
}

SettingsFile::SettingsFile(QString path)
    : m_path(std::move(path))
{
}

bool SettingsFile::ensureFolder() const
{
    const QString folder = QFileInfo(m_path).absolutePath();
    if (QFileInfo(folder).isDir())
        return true;
    // Only the missing tail of the path is created, each level with the same mode.
    QStringList missing;
    for (QString level = folder; !QFileInfo::exists(level); level = QFileInfo(level).absolutePath()) {
        missing.prepend(level);
        if (level == QDir::rootPath())
            break;
    }
    for (const QString& level : std::as_const(missing))
        if (!makeFolder(level))
            return false;
    return true;
}

bool SettingsFile::load(const SerializeFunction& serialize) const
{
    ensureFolder();
    const std::optional<QByteArray> bytes = readWhole(m_path);
    return bytes && FramedBlock::loadWithBackup(*bytes, serialize);
}

bool SettingsFile::store(const SerializeFunction& serialize) const
{
    if (!ensureFolder())
        return false;
    // What a save cut short by a crash left behind would otherwise stay for ever.
    AtomicFile::removeStaleTemporaries(m_path);
    return AtomicFile::write(m_path, FramedBlock::store(serialize));
}

std::optional<QByteArray> SettingsFile::readWhole(const QString& path)
{
    // Opening a named pipe waits for a writer, and a device such as /dev/zero never
    // ends: either would stop the program before its window ever shows.
    if (!QFileInfo(path).isFile())
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // A frame says where it ends and what follows it is never read, so only as much is
    // read as the largest settings file could take: a file of gigabytes lying in its
    // place would otherwise hold up the start or end it for want of memory.
    QByteArray bytes = file.read(largestFile);
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return bytes;
}

} // namespace mv
