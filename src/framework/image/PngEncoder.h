#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

namespace mv {

// PNG files written by libpng itself: 8 bits per channel RGBA (32 bits per pixel), so
// transparency survives. Errors inside libpng end in false, never in a crash or a message
// on the terminal; an image without pixels is refused.
class PngEncoder {
public:
    // Replaces `bytes` only on success.
    static bool encode(const QImage& image, QByteArray& bytes);
    static bool save(const QImage& image, const QString& path);
};

} // namespace mv
