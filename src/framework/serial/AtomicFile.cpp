#include "framework/serial/AtomicFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace mv {

namespace {

// Narrowed by the umask when the file is created, like any file opened for writing.
constexpr mode_t NewFileMode = 0644;
// Readable by nobody else until it has the replaced file's mode.
constexpr mode_t PrivateMode = 0600;
constexpr int SuffixLength = 6;
// Six letters or digits alone are what people name their own copies ("backup", a date
// such as "261215"), which the removal of stale temporaries would take for ours.
constexpr char TemporaryTag[] = ".tmp";
constexpr int TagLength = sizeof TemporaryTag - 1;
constexpr int NameAttempts = 100;
constexpr char SuffixCharacters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

QByteArray randomSuffix()
{
    constexpr int choices = sizeof SuffixCharacters - 1;
    QByteArray suffix(SuffixLength, '\0');
    for (char& character : suffix)
        character = SuffixCharacters[QRandomGenerator::global()->bounded(choices)];
    return suffix;
}

bool isUtf8Continuation(char byte)
{
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

// What the temporary's name starts with: the target's own name, cut short where the
// suffix would take it past the longest name the folder holds (the user may pick a
// name of exactly that length), and never inside a character.
QByteArray temporaryStem(const QByteArray& fileName)
{
    constexpr qsizetype longest = NAME_MAX - 1 - SuffixLength - TagLength;
    if (fileName.size() <= longest)
        return fileName;
    qsizetype cut = longest;
    while (cut > 0 && isUtf8Continuation(fileName.at(cut)))
        --cut;
    return fileName.left(cut);
}

bool isOurTemporaryName(const QString& name, const QString& base)
{
    const QByteArray encoded = QFile::encodeName(name);
    const QByteArray stem = temporaryStem(QFile::encodeName(base));
    if (encoded.size() != stem.size() + 1 + SuffixLength + TagLength || !encoded.startsWith(stem + '.')
        || !encoded.endsWith(TemporaryTag))
        return false;
    const std::string_view allowed(SuffixCharacters);
    for (const char character : encoded.mid(stem.size() + 1, SuffixLength)) {
        if (allowed.find(character) == allowed.npos)
            return false;
    }
    return true;
}

// A symbolic link stays a link: the file it names is the one replaced.
QString resolvedTarget(const QString& path)
{
    const QFileInfo info(path);
    if (!info.isSymLink())
        return path;
    const QString target = info.canonicalFilePath();
    return target.isEmpty() ? info.symLinkTarget() : target;
}

// Made with O_EXCL under a fresh name, so nothing another program put there is overwritten.
int createTemporary(const QByteArray& target, mode_t mode, QByteArray& name)
{
    const qsizetype nameStart = target.lastIndexOf('/') + 1;
    const QByteArray temporaryPrefix = target.left(nameStart) + temporaryStem(target.mid(nameStart)) + '.';
    for (int attempt = 0; attempt < NameAttempts; ++attempt) {
        name = temporaryPrefix + randomSuffix() + TemporaryTag;
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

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

// Some file systems cannot sync a folder; the file itself is already on disk then,
// so a refusal here is no reason to call the write failed.
void syncFolder(const QByteArray& folder)
{
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

bool AtomicFile::write(const QString& path, const QByteArray& bytes)
{
    if (path.isEmpty())
        return false;
    const QByteArray target = QFile::encodeName(resolvedTarget(path));
    struct stat existing { };
    const bool replacing = ::stat(target.constData(), &existing) == 0;
    if (replacing && !S_ISREG(existing.st_mode))
        return false;

    QByteArray temporary;
    const int fd = createTemporary(target, replacing ? PrivateMode : NewFileMode, temporary);
    if (fd < 0)
        return false;
    const bool written = (!replacing || ::fchmod(fd, existing.st_mode & 07777) == 0) && writeAll(fd, bytes)
        && ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed || ::rename(temporary.constData(), target.constData()) != 0) {
        ::unlink(temporary.constData());
        return false;
    }
    syncFolder(QFile::encodeName(QFileInfo(QFile::decodeName(target)).absolutePath()));
    return true;
}

void AtomicFile::removeStaleTemporaries(const QString& path)
{
    const QFileInfo target(resolvedTarget(path));
    const QDateTime staleBefore = QDateTime::currentDateTime().addSecs(-staleAfterSeconds);
    const QFileInfoList entries
        = target.absoluteDir().entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks);
    for (const QFileInfo& entry : entries) {
        if (entry.isFile() && isOurTemporaryName(entry.fileName(), target.fileName())
            && entry.ownerId() == ::geteuid() && entry.lastModified() < staleBefore)
            QFile::remove(entry.absoluteFilePath());
    }
}

} // namespace mv
