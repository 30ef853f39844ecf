#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

namespace mv {

// JPEG files written by libjpeg itself. JPEG has no transparency, so the image is first
// laid onto white: a chart's clear background comes out white, not black. Errors inside
// libjpeg end in false (its own handler would end the program); an image without pixels
// is refused.
class JpegEncoder {
public:
    static constexpr int defaultQuality = 90;

    // Replaces `bytes` only on success. Quality runs from 1 to 100.
    static bool encode(const QImage& image, QByteArray& bytes, int quality = defaultQuality);
    static bool save(const QImage& image, const QString& path, int quality = defaultQuality);
};

} // namespace mv
