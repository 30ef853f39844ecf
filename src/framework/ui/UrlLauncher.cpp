#include "framework/ui/UrlLauncher.h"

#include <QDesktopServices>
#include <QProcess>
#include <QUrl>

#include <algorithm>

namespace mv {

namespace {

// The innermost live seam. Each new seam saves the one before it in m_outer and restores it when
// destroyed, so seams must end in the reverse order they began.
UrlLauncher::TestSeam* activeSeam = nullptr;

bool startsWithWebScheme(const QString& address)
{
    return address.startsWith(QStringLiteral("http://"), Qt::CaseInsensitive)
        || address.startsWith(QStringLiteral("https://"), Qt::CaseInsensitive);
}

bool hasControlCharacter(const QString& address)
{
    return std::any_of(address.cbegin(), address.cend(),
        [](QChar c) { return c.category() == QChar::Other_Control || c.category() == QChar::Other_Format; });
}

} // namespace

UrlLauncher::TestSeam::TestSeam()
    : m_outer(activeSeam)
{
    activeSeam = this;
}

UrlLauncher::TestSeam::~TestSeam()
{
    activeSeam = m_outer;
}

bool UrlLauncher::isWebAddress(const QString& address)
{
    const QString trimmed = address.trimmed();
    return startsWithWebScheme(trimmed) && !hasControlCharacter(trimmed);
}

UrlLauncher::Outcome UrlLauncher::open(const QString& address)
{
    if (!isWebAddress(address))
        return Outcome::NotWebAddress;
    return startBrowser(address.trimmed()) ? Outcome::Launched : Outcome::Failed;
}

bool UrlLauncher::startBrowser(const QString& address)
{
    if (activeSeam) {
        activeSeam->m_launched.append(address);
        return activeSeam->m_succeeds;
    }
    // xdg-open picks the user's browser; the address is its only argument.
    if (QProcess::startDetached(QStringLiteral("xdg-open"), { address }))
        return true;
    // Reached only when xdg-open could not be started.
    return QDesktopServices::openUrl(QUrl(address, QUrl::TolerantMode));
}

} // namespace mv
