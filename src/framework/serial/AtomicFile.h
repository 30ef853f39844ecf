#pragma once

#include <QByteArray>
#include <QString>

namespace mv {

// Every file the program writes (exports and the settings file) is written whole or not
// at all: into a temporary file "<name>.XXXXXX.tmp" beside it, synced, then renamed over
// it. A name too long to take the suffix is cut short in the temporary's name.
class AtomicFile {
public:
    // A replaced file keeps its mode (a private file stays private); a new file is made
    // with 0644 narrowed by the umask, as any file the user's programs create. The folder
    // is synced after the rename, so the new name survives a crash too. False when
    // anything fails; the old file is then as it was and no temporary file is left.
    static bool write(const QString& path, const QByteArray& bytes);

    // Removes what a crash in the middle of write() left beside `path`: only regular
    // files named exactly like our temporaries that nobody has touched for a while,
    // so another copy's write in progress keeps its file.
    static void removeStaleTemporaries(const QString& path);

    static constexpr int staleAfterSeconds = 600;
};

} // namespace mv
