#include "framework/ui/Application.h"

#include <QEventLoop>
#include <QLocale>
#include <QTimer>

#include <clocale>
#include <cstring>
#include <langinfo.h>
#include <malloc.h>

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
    // Numbers the program writes and reads itself (SQL values, numbers kept as text)
    // take the point whatever the language: under a language with a decimal comma the
    // C library would write 12.5 as "12,5" and read "12.5" as 12. The numbers the
    // user sees follow the language through QLocale, which does not use the C library.
    std::setlocale(LC_NUMERIC, "C");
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

void Application::keepFreedMemory()
{
    // A list of 100,000 rows is freed and made again whenever it is read anew. The C
    // library gives freed memory at the top of its heap back to the system as soon
    // as a few megabytes lie free there, and maps blocks of its largest sizes afresh
    // each time; the next load then has the system hand out and zero every page
    // again: on virtual machines that took as long as reading the rows (reloading a
    // 100,000-story backlog: 230-320 ms, 150-160 ms with the memory kept). What the
    // program once held for a list, up to this much, stays with it for the next one.
    constexpr int KeptFreeBytes = 128 * 1024 * 1024;
    // Blocks up to this size come from the heap, as the library's own adjustment
    // would let them once it had freed one: setting the above turns that off.
    constexpr int LargestHeapBlock = 32 * 1024 * 1024;
    mallopt(M_TRIM_THRESHOLD, KeptFreeBytes);
    mallopt(M_MMAP_THRESHOLD, LargestHeapBlock);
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
