#include "framework/serial/SettingsFile.h"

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
constexpr mode_t FileMode = 0644;

bool writeAll(int fd, const QByteArray& bytes)
{
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, static_cast<size_t>(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        left -= written;
    }
    return true;
}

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

SettingsFile::SettingsFile(QString path) : m_path(std::move(path)) {}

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
    return writeAtomically(m_path, FramedBlock::store(serialize));
}

std::optional<QByteArray> SettingsFile::readWhole(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return bytes;
}

bool SettingsFile::writeAtomically(const QString& path, const QByteArray& bytes)
{
    const QByteArray target = QFile::encodeName(path);
    QByteArray temporary = target + ".XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0)
        return false;
    const bool written = ::fchmod(fd, FileMode) == 0 && writeAll(fd, bytes) && ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    if (written && closed && ::rename(temporary.constData(), target.constData()) == 0)
        return true;
    ::unlink(temporary.constData());
    return false;
}

} // namespace mv
