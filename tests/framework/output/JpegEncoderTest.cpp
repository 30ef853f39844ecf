/*
 * Checks JpegEncoder's encode and save, reading every result back through QImage. Colours survive
 * and transparent areas come back white. Rows with padded strides decode unsheared. Quality
 * defaults to 90 and changes the output. Images without pixels and sizes libjpeg rejects fail
 * without touching the output buffer or ending the process, and save reports unwritable paths.
 */
#include "framework/image/JpegEncoder.h"

#include <QFile>
#include <QImage>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>

using namespace mv;

namespace {

// Left half opaque red, right half fully transparent.
QImage halfRedHalfClear()
{
    QImage image(64, 48, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width() / 2; ++x)
            image.setPixel(x, y, qRgba(255, 0, 0, 255));
    }
    return image;
}

// Compares only the colour channels, each within the tolerance; JPEG keeps no alpha.
bool near(QRgb pixel, QRgb wanted, int tolerance)
{
    return std::abs(qRed(pixel) - qRed(wanted)) <= tolerance
        && std::abs(qGreen(pixel) - qGreen(wanted)) <= tolerance
        && std::abs(qBlue(pixel) - qBlue(wanted)) <= tolerance;
}

// A fixed seed makes the same image on every call. Random colours leave the encoder little to
// throw away, so the quality setting shows in the size.
QImage noise(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    QRandomGenerator random(7);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, 0xff000000u | (random.generate() & 0xffffffu));
    }
    return image;
}

} // namespace

TEST(JpegEncoderTest, DecodesBackWithItsColoursAndClearAreasWhite)
{
    QByteArray bytes;
    ASSERT_TRUE(JpegEncoder::encode(halfRedHalfClear(), bytes));
    // The JPEG start-of-image marker.
    EXPECT_TRUE(bytes.startsWith("\xff\xd8"));
    const QImage decoded = QImage::fromData(bytes, "JPG");
    ASSERT_EQ(decoded.size(), QSize(64, 48));
    // Away from the edge, where the 8 by 8 blocks blur the two halves together.
    EXPECT_TRUE(near(decoded.pixel(8, 24), qRgb(255, 0, 0), 24)) << std::hex << decoded.pixel(8, 24);
    // Transparent pixels must decode as white, so the encoder composes over white; the tolerance
    // is tighter than for the red.
    EXPECT_TRUE(near(decoded.pixel(56, 24), qRgb(255, 255, 255), 8)) << std::hex << decoded.pixel(56, 24);
}

TEST(JpegEncoderTest, PaddedRowsOfOddWidthsStayInPlace)
{
    // A 24-bit row of 13 pixels is 39 bytes, padded to 40: a wrong stride shears the picture.
    QImage original(13, 16, QImage::Format_RGB888);
    for (int y = 0; y < original.height(); ++y) {
        for (int x = 0; x < original.width(); ++x)
            original.setPixel(x, y, y < 8 ? qRgb(0, 0, 255) : qRgb(0, 200, 0));
    }
    QByteArray bytes;
    ASSERT_TRUE(JpegEncoder::encode(original, bytes));
    const QImage decoded = QImage::fromData(bytes, "JPG");
    ASSERT_EQ(decoded.size(), original.size());
    // Checked at the left edge, middle and right edge of a row in each half, where a sheared image
    // would show the other half's colour.
    for (const int x : { 0, 6, 12 }) {
        EXPECT_TRUE(near(decoded.pixel(x, 2), qRgb(0, 0, 255), 30)) << x;
        EXPECT_TRUE(near(decoded.pixel(x, 13), qRgb(0, 200, 0), 30)) << x;
    }
}

TEST(JpegEncoderTest, QualityNinetyIsTheDefaultAndQualityMatters)
{
    const QImage image = noise(QSize(64, 64));
    QByteArray byDefault, ninety, thirty;
    ASSERT_TRUE(JpegEncoder::encode(image, byDefault));
    ASSERT_TRUE(JpegEncoder::encode(image, ninety, 90));
    ASSERT_TRUE(JpegEncoder::encode(image, thirty, 30));
    EXPECT_EQ(byDefault, ninety);
    EXPECT_LT(thirty.size(), ninety.size());
}

TEST(JpegEncoderTest, RefusesImagesWithoutPixelsAndWhatLibjpegRejectsWithoutEndingTheProgram)
{
    // Pre-filled so the test can see that a failed encode leaves the buffer unchanged.
    QByteArray bytes("kept");
    EXPECT_FALSE(JpegEncoder::encode(QImage(), bytes));
    EXPECT_FALSE(JpegEncoder::encode(QImage(0, 8, QImage::Format_RGB32), bytes));
    // Wider than JPEG allows: libjpeg's error handler would otherwise call exit().
    QImage tooWide(70000, 1, QImage::Format_RGB32);
    tooWide.fill(Qt::red);
    EXPECT_FALSE(JpegEncoder::encode(tooWide, bytes));
    EXPECT_EQ(bytes, QByteArray("kept"));
    // The process is still running and the encoder still works after a rejected image.
    EXPECT_TRUE(JpegEncoder::encode(halfRedHalfClear(), bytes)) << "still works afterwards";
}

TEST(JpegEncoderTest, SavesToAFileAndReportsAnUnwritablePath)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("chart.jpg"));
    ASSERT_TRUE(JpegEncoder::save(halfRedHalfClear(), path));
    const QImage decoded(path);
    EXPECT_EQ(decoded.size(), QSize(64, 48));

    // A missing folder and a path beneath a regular file must both fail.
    EXPECT_FALSE(JpegEncoder::save(halfRedHalfClear(), dir.filePath(QStringLiteral("missing/chart.jpg"))));
    EXPECT_FALSE(JpegEncoder::save(halfRedHalfClear(), path + QStringLiteral("/inside-a-file.jpg")));
    EXPECT_FALSE(JpegEncoder::save(QImage(), dir.filePath(QStringLiteral("empty.jpg"))));
    // A failed save of an empty image must not leave a file behind.
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("empty.jpg"))));
}
