#pragma once

// Reads PDF files back through poppler's command-line tools, the way a person's
// viewer would see them. Header-only: the common tests use it too.

#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QSizeF>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

namespace mv::test {

inline bool hasPoppler()
{
    return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()
        && !QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty()
        && !QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty();
}

#define SKIP_WITHOUT_POPPLER()                                                                               \
    do {                                                                                                     \
        if (!mv::test::hasPoppler())                                                                         \
            GTEST_SKIP() << "poppler-utils (pdftotext, pdfinfo, pdftoppm) are not installed";                \
    } while (false)

inline QString runTool(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The text of one page (1 for the first), or of the whole file with page 0.
inline QString pdfText(const QString& path, int page = 0)
{
    QStringList arguments;
    if (page > 0)
        arguments << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l")
                  << QString::number(page);
    arguments << path << QStringLiteral("-");
    return runTool(QStringLiteral("pdftotext"), arguments);
}

inline QString pdfInfoField(const QString& path, const QString& field)
{
    const QString info = runTool(QStringLiteral("pdfinfo"), { path });
    const QRegularExpression line(QStringLiteral("^%1:\\s*(.*)$").arg(QRegularExpression::escape(field)),
        QRegularExpression::MultilineOption);
    const QRegularExpressionMatch match = line.match(info);
    return match.hasMatch() ? match.captured(1).trimmed() : QString();
}

inline int pdfPageCount(const QString& path)
{
    bool ok = false;
    const int pages = pdfInfoField(path, QStringLiteral("Pages")).toInt(&ok);
    return ok ? pages : -1;
}

// The first page's size in points (1/72 inch); invalid when unreadable.
inline QSizeF pdfPageSize(const QString& path)
{
    static const QRegularExpression size(QStringLiteral("^([0-9.]+) x ([0-9.]+) pts"));
    const QRegularExpressionMatch match = size.match(pdfInfoField(path, QStringLiteral("Page size")));
    if (!match.hasMatch())
        return QSizeF();
    return QSizeF(match.captured(1).toDouble(), match.captured(2).toDouble());
}

// The page rasterised at the given resolution; a null image when that failed.
inline QImage pdfPageImage(const QString& path, int page, int dpi, const QString& workFolder)
{
    const QString prefix = workFolder + QStringLiteral("/raster");
    runTool(QStringLiteral("pdftoppm"),
        { QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-f"), QString::number(page),
            QStringLiteral("-l"), QString::number(page), QStringLiteral("-singlefile"),
            QStringLiteral("-png"), path, prefix });
    return QImage(prefix + QStringLiteral(".png"));
}

inline bool isDark(const QImage& image, int x, int y)
{
    return qGray(image.pixel(x, y)) < 64;
}

} // namespace mv::test

namespace mv::test {

// The height in points of the first word of the given text on the page, as poppler
// places its glyph box; negative when the word is not found.
inline double pdfWordHeight(const QString& path, const QString& word)
{
    const QString boxes
        = runTool(QStringLiteral("pdftotext"), { QStringLiteral("-bbox"), path, QStringLiteral("-") });
    const QRegularExpression box(
        QStringLiteral("yMin=\"([0-9.]+)\" xMax=\"[0-9.]+\" yMax=\"([0-9.]+)\">%1</word>")
            .arg(QRegularExpression::escape(word)));
    const QRegularExpressionMatch match = box.match(boxes);
    return match.hasMatch() ? match.captured(2).toDouble() - match.captured(1).toDouble() : -1.0;
}

} // namespace mv::test
