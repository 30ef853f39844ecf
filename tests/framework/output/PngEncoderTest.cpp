/*
 * Tests PngEncoder::encode, which turns a QImage into PNG bytes, and PngEncoder::save, which
 * writes them to a path. Each result is decoded with Qt's own PNG reader and its pixels compared.
 * Inputs cover full and partial alpha, several Qt pixel formats with odd row widths, images
 * without pixels, an image wider than libpng accepts, and paths that cannot be written. A refused
 * image must leave the output bytes untouched and write no file.
 */
#include "framework/image/PngEncoder.h"
#include "framework/serial/AtomicFile.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace mv;

namespace {

QRgb patternAt(int x, int y)
{
    // Each channel uses a different multiple, so neighbouring pixels differ in every channel. For
    // example, (1, 2) gives (19, 74, 33).
    return qRgb((x * 19) % 256, (y * 37) % 256, ((x + y) * 11) % 256);
}

QImage patterned(QSize size, QImage::Format format)
{
    // The pattern is drawn once in RGB32 and then converted, so every format starts from the same
    // pixels. Lossy formats such as RGB16 and Grayscale8 are compared against their converted
    // image, not against patternAt.
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, patternAt(x, y));
    }
    return image.convertToFormat(format);
}

QImage transparentWithRedSquare()
{
    QImage image(40, 30, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    for (int y = 10; y < 20; ++y) {
        for (int x = 10; x < 20; ++x)
            image.setPixel(x, y, qRgba(255, 0, 0, 255));
    }
    // A half-transparent pixel tells straight alpha from premultiplied: premultiplied, its blue
    // would be about 128.
    image.setPixel(30, 5, qRgba(0, 0, 255, 128));
    return image;
}

} // namespace

TEST(PngEncoderTest, WritesThirtyTwoBitRgbaThatDecodesBack)
{
    QByteArray bytes;
    ASSERT_TRUE(PngEncoder::encode(transparentWithRedSquare(), bytes));
    // 33 bytes are the 8-byte signature plus the 25-byte IHDR chunk. Bit depth sits at 8 + 4 + 4 +
    // 4 + 4 = 24, after the signature, the chunk length and type, and the width and height. The
    // colour type follows at 25.
    ASSERT_GT(bytes.size(), 33);
    EXPECT_TRUE(bytes.startsWith("\x89PNG\r\n\x1a\n"));
    // IHDR: bit depth 8, colour type 6 (RGB with alpha) -- 4 channels of 8 bits.
    EXPECT_EQ(bytes.at(24), 8);
    EXPECT_EQ(bytes.at(25), 6);

    const QImage decoded = QImage::fromData(bytes, "PNG");
    ASSERT_EQ(decoded.size(), QSize(40, 30));
    EXPECT_TRUE(decoded.hasAlphaChannel());
    EXPECT_EQ(decoded.depth(), 32);
    EXPECT_EQ(decoded.pixel(15, 15), qRgba(255, 0, 0, 255));
    EXPECT_EQ(qAlpha(decoded.pixel(0, 0)), 0);
    const QRgb halfBlue = decoded.pixel(30, 5);
    EXPECT_EQ(qAlpha(halfBlue), 128);
    EXPECT_EQ(qBlue(halfBlue), 255) << "alpha is stored straight, not premultiplied";
}

TEST(PngEncoderTest, EveryImageFormatKeepsItsPixels)
{
    // Odd widths give padded rows in the 24-bit and 8-bit formats.
    const QImage::Format formats[]
        = { QImage::Format_RGB888, QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied,
              QImage::Format_RGBA8888, QImage::Format_RGB16, QImage::Format_Grayscale8 };
    for (const QImage::Format format : formats) {
        // Thirteen pixels wide, 7 high.
        const QImage original = patterned(QSize(13, 7), format);
        QByteArray bytes;
        ASSERT_TRUE(PngEncoder::encode(original, bytes)) << format;
        const QImage decoded = QImage::fromData(bytes, "PNG");
        ASSERT_EQ(decoded.size(), original.size()) << format;
        for (int y = 0; y < original.height(); ++y) {
            for (int x = 0; x < original.width(); ++x)
                ASSERT_EQ(decoded.pixel(x, y), original.pixel(x, y)) << format << " at " << x << "," << y;
        }
    }
}

TEST(PngEncoderTest, RefusesImagesWithoutPixelsAndWhatLibpngRejects)
{
    // "kept" marks the output, to show that refused images leave it as it was.
    QByteArray bytes("kept");
    EXPECT_FALSE(PngEncoder::encode(QImage(), bytes));
    EXPECT_FALSE(PngEncoder::encode(QImage(0, 5, QImage::Format_ARGB32), bytes));
    EXPECT_FALSE(PngEncoder::encode(QImage(5, 0, QImage::Format_ARGB32), bytes));
    // Wider than libpng's default limit of a million pixels: its error handler runs.
    QImage tooWide(1000001, 1, QImage::Format_ARGB32);
    tooWide.fill(Qt::red);
    EXPECT_FALSE(PngEncoder::encode(tooWide, bytes));
    // Four refusals in a row have not touched the bytes.
    EXPECT_EQ(bytes, QByteArray("kept"));
    // And the encoder still works afterwards.
    EXPECT_TRUE(PngEncoder::encode(transparentWithRedSquare(), bytes));
}

TEST(PngEncoderTest, SavesToAFileAndReportsAnUnwritablePath)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("chart.png"));
    ASSERT_TRUE(PngEncoder::save(transparentWithRedSquare(), path));
    // Read back from disk through Qt, not from the encoder's bytes.
    const QImage decoded(path);
    ASSERT_EQ(decoded.size(), QSize(40, 30));
    EXPECT_EQ(decoded.pixel(15, 15), qRgba(255, 0, 0, 255));

    // A plain file used as a folder in the next path makes that path impossible to create. The
    // "missing" folder in the one after is not created by save either.
    const QString blocker = dir.filePath(QStringLiteral("a-file"));
    ASSERT_TRUE(AtomicFile::write(blocker, "x"));
    EXPECT_FALSE(PngEncoder::save(transparentWithRedSquare(), blocker + QStringLiteral("/chart.png")));
    EXPECT_FALSE(
        PngEncoder::save(transparentWithRedSquare(), dir.filePath(QStringLiteral("missing/chart.png"))));
    // An image without pixels is refused, and no file is left behind.
    EXPECT_FALSE(PngEncoder::save(QImage(), dir.filePath(QStringLiteral("empty.png"))));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("empty.png"))))
        << "a refused image writes no file";
}
