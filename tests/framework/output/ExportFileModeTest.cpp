/*
 * Runs every export writer (PDF, PNG and JPEG) against cases of file mode and of file name. Each
 * check is that the writer produces a file that starts with its format's bytes, has the expected
 * permission bits and leaves nothing else in the folder. Combine pairs each writer with each case.
 * The mode fixture sets the process umask in SetUp and restores it in TearDown, so the umask is in
 * force while the writer creates or replaces the file.
 */
#include "framework/image/JpegEncoder.h"
#include "framework/image/PngEncoder.h"
#include "framework/report/PdfOutput.h"
#include "framework/report/Report.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <sys/stat.h>

using namespace mv;

namespace {

// Every way an export reaches a file.
struct Writer {
    const char* name;
    std::function<bool(const QString&)> write;
    // Compared with startsWith against the whole written file, so it also shows the old content
    // was replaced.
    QByteArray signature; // how the format's files begin
};

void PrintTo(const Writer& c, std::ostream* out)
{
    *out << c.name;
}

// A small opaque white image; only its having pixels matters to the encoders.
QImage chartImage()
{
    QImage image(30, 20, QImage::Format_ARGB32);
    image.fill(Qt::white);
    return image;
}

// Paints one page black so the PDF has content, and passes on writePdf's result so a failed write
// fails the test.
bool writeOnePagePdf(const QString& path)
{
    Report report;
    report.addPage([](QPainter& painter, const QRect&) { painter.fillRect(0, 0, 600, 600, Qt::black); });
    return writePdf(report, path);
}

const Writer writers[] = {
    { "Pdf", &writeOnePagePdf, "%PDF-" },
    { "Png", [](const QString& path) { return PngEncoder::save(chartImage(), path); }, "\x89PNG" },
    { "Jpg", [](const QString& path) { return JpegEncoder::save(chartImage(), path); }, "\xFF\xD8" },
};

struct ModeCase {
    const char* name;
    // When set, a file with this mode is made before the export so the writer has to replace it.
    std::optional<mode_t> existingMode; // none: the export makes a new file
    mode_t umask;
    mode_t expected;
};

void PrintTo(const ModeCase& c, std::ostream* out)
{
    *out << c.name;
}

// A replaced file keeps its mode, whatever the umask; a new one is 0644 narrowed by the umask.
const ModeCase modeCases[] = {
    { "NewUnderUmask022", std::nullopt, 022, 0644 },
    { "NewUnderUmask077", std::nullopt, 077, 0600 },
    { "NewUnderUmask027", std::nullopt, 027, 0640 },
    { "NewUnderUmask002", std::nullopt, 002, 0644 },
    { "Replaced0600UnderUmask022", 0600, 022, 0600 },
    { "Replaced0640UnderUmask077", 0640, 077, 0640 },
    { "Replaced0664UnderUmask022", 0664, 022, 0664 },
    { "Replaced0755UnderUmask022", 0755, 022, 0755 },
};

using ModeParam = std::tuple<Writer, ModeCase>;

class ExportFileMode : public ::testing::TestWithParam<ModeParam> {
protected:
    // umask returns the previous mask, which is kept for TearDown; the mask is process-wide, so
    // leaving it changed would affect later tests.
    void SetUp() override { m_oldUmask = ::umask(std::get<ModeCase>(GetParam()).umask); }
    void TearDown() override { ::umask(m_oldUmask); }

    QTemporaryDir folder;

private:
    mode_t m_oldUmask = 022;
};

// Masks with 07777 to keep permission, setuid, setgid and sticky bits and drop the file type. A
// failed stat gives 0, which no case expects, so the comparison fails.
mode_t modeOf(const QString& path)
{
    struct stat info { };
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return 0;
    return info.st_mode & 07777;
}

TEST_P(ExportFileMode, ReplacedFilesKeepTheirModeAndNewOnesFollowTheUmask)
{
    const auto& [writer, mode] = GetParam();
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("export.out"));
    // The older file is chmod-ed explicitly because at creation its mode was already narrowed by
    // the umask SetUp set.
    if (mode.existingMode) {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("an older export");
        old.close();
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), *mode.existingMode), 0);
    }

    ASSERT_TRUE(writer.write(path));

    EXPECT_EQ(modeOf(path), mode.expected)
        << std::oct << "got 0" << modeOf(path) << ", wanted 0" << mode.expected;
    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_TRUE(written.readAll().startsWith(writer.signature));
    // Hidden is included so a dot-named temporary file left behind would also be caught.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden),
        QStringList { QStringLiteral("export.out") })
        << "no temporary file is left beside the export";
}

INSTANTIATE_TEST_SUITE_P(Exports, ExportFileMode,
    ::testing::Combine(::testing::ValuesIn(writers), ::testing::ValuesIn(modeCases)),
    [](const ::testing::TestParamInfo<ModeParam>& info) {
        // Names read as writer then case, for example Pdf_NewUnderUmask022.
        return std::string(std::get<Writer>(info.param).name) + '_' + std::get<ModeCase>(info.param).name;
    });

// File names as users pick them; NAME_MAX (255) bytes is a name the folder holds, so
// the export must not fail on it for want of room for its temporary file's suffix (the
// long names of characters of several bytes put that cut inside a character).
struct NameCase {
    const char* name;
    QString fileName;
};

void PrintTo(const NameCase& c, std::ostream* out)
{
    *out << c.name;
}

QString repeated(const QString& piece, int times, const QString& end)
{
    return piece.repeated(times) + end;
}

// Each long name is exactly 255 encoded bytes. There are 251 plus 4 for the ASCII case, 1 plus 125
// × 2 plus 4 for the two-byte one, and 2 plus 62 × 4 plus 5 for the four-byte one. A writer that
// appends a suffix for its temporary file must therefore shorten it.
const NameCase nameCases[] = {
    { "Spaces", QStringLiteral("Burn down chart of sprint 3.out") },
    { "NonAscii", QStringLiteral(u"Übersicht – Sprint ✓ 日本.out") },
    { "LongestAscii", repeated(QStringLiteral("a"), 251, QStringLiteral(".out")) },
    { "LongestTwoByteCharacters", u'x' + repeated(QStringLiteral(u"ä"), 125, QStringLiteral(".out")) },
    { "LongestFourByteCharacters",
        QStringLiteral("ab") + repeated(QStringLiteral(u"😀"), 62, QStringLiteral("c.out")) },
};

using NameParam = std::tuple<Writer, NameCase>;

class ExportFileName : public ::testing::TestWithParam<NameParam> {
protected:
    QTemporaryDir folder;
};

TEST_P(ExportFileName, IsWrittenNewAndOverAnOlderFileUnderExactlyThatName)
{
    const auto& [writer, name] = GetParam();
    ASSERT_TRUE(folder.isValid());
    // Keeps the table honest: a name over 255 encoded bytes would fail because of the folder, not
    // the writer.
    ASSERT_LE(QFile::encodeName(name.fileName).size(), 255);
    const QString path = folder.filePath(name.fileName);
    // The second round writes over the file the first made, so both creating and replacing happen
    // under the same name.
    for (const char* round : { "new", "replacing" }) {
        ASSERT_TRUE(writer.write(path)) << round;
        QFile written(path);
        ASSERT_TRUE(written.open(QIODevice::ReadOnly)) << round;
        EXPECT_TRUE(written.readAll().startsWith(writer.signature)) << round;
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList { name.fileName })
            << round << ": no temporary file is left beside the export";
    }
}

INSTANTIATE_TEST_SUITE_P(Exports, ExportFileName,
    ::testing::Combine(::testing::ValuesIn(writers), ::testing::ValuesIn(nameCases)),
    [](const ::testing::TestParamInfo<NameParam>& info) {
        return std::string(std::get<Writer>(info.param).name) + '_' + std::get<NameCase>(info.param).name;
    });

} // namespace
