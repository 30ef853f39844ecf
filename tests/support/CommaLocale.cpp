/*
 * Builds the comma locale with localedef into the temporary folder and points LOCPATH there for
 * the object's life. Each failing step returns early, leaving built() false and LOCPATH as it was.
 */
#include "support/CommaLocale.h"

#include <QFile>
#include <QProcess>

#include <cstdlib>

namespace mv::test {

namespace {
std::optional<std::string> environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
}
} // namespace

CommaLocale::CommaLocale()
    : m_oldPath(environment("LOCPATH"))
{
    if (!m_folder.isValid())
        return;
    const QString source = m_folder.filePath(QStringLiteral("comma.def"));
    QFile definition(source);
    if (!definition.open(QIODevice::WriteOnly))
        return;
    definition.write("LC_NUMERIC\ndecimal_point \"<U002C>\"\nthousands_sep \"<U002E>\"\ngrouping 3\n"
                     "END LC_NUMERIC\n");
    definition.close();
    QProcess localedef;
    localedef.start(QStringLiteral("localedef"),
        { QStringLiteral("-c"), QStringLiteral("-i"), source, QStringLiteral("-f"),
            QStringLiteral("ANSI_X3.4-1968"), m_folder.filePath(QString::fromLatin1(name)) });
    // Success is judged by the built LC_NUMERIC file rather than the exit status, since -c makes
    // localedef write its output despite warnings.
    if (!localedef.waitForFinished() || !QFile::exists(m_folder.filePath(QStringLiteral("comma/LC_NUMERIC"))))
        return;
    setenv("LOCPATH", m_folder.path().toLocal8Bit().constData(), 1);
    m_built = true;
}

CommaLocale::~CommaLocale()
{
    // Runs whether or not the build succeeded; the saved value is put back, or the variable is
    // removed if it was unset before.
    if (m_oldPath)
        setenv("LOCPATH", m_oldPath->c_str(), 1);
    else
        unsetenv("LOCPATH");
}

} // namespace mv::test
