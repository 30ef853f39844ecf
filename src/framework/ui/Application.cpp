#include "framework/ui/Application.h"

#include <QEventLoop>
#include <QLocale>
#include <QTimer>

#include <clocale>
#include <cstring>
#include <langinfo.h>

namespace mv {

namespace {
bool cLibraryUsesUtf8()
{
    const char* codeset = nl_langinfo(CODESET);
    return codeset && (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
}
} // namespace

void Application::setDefaultCharsetUtf8()
{
    std::setlocale(LC_ALL, "");
    if (cLibraryUsesUtf8())
        return;
    // The environment names no UTF-8 locale (often just "C"): keep its rules for
    // everything else and take the character set from C.UTF-8.
    std::setlocale(LC_CTYPE, "C.UTF-8");
}

void Application::setLanguageFromSystem()
{
    QLocale::setDefault(QLocale::system());
}

void Application::setUpLocale()
{
    setDefaultCharsetUtf8();
    setLanguageFromSystem();
}

QString Application::language()
{
    return QLocale().name().replace(u'_', u'-');
}

void Application::waitServingEvents(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(qMax(0, milliseconds), &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace mv
