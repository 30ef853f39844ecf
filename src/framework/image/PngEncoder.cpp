/*
 * Encodes a QImage as PNG into memory with libpng and, for save, hands the bytes to AtomicFile.
 * encode converts to RGBA8888, creates the write and info structs, and lets writePng run libpng's
 * calls under a setjmp target that failPng jumps back to; once the write struct exists, both
 * structs are destroyed whatever the outcome.
 */
#include "framework/image/PngEncoder.h"

#include "framework/serial/AtomicFile.h"

#include <png.h>

namespace mv {

namespace {

// Plain data only: libpng leaves its functions by longjmp, which skips destructors.
struct PngRows {
    // The first pixel row; each following row starts stride bytes on, as bytesPerLine may pad
    // rows.
    const unsigned char* bits;
    qsizetype stride;
    png_uint_32 width;
    png_uint_32 height;
};

struct PngHandles {
    png_structp png;
    png_infop info;
};

// libpng's error handler must not return; png_longjmp lands on the setjmp in writePng, which then
// returns false.
[[noreturn]] void failPng(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

void ignorePngWarning(png_structp, png_const_charp) { }

// The io pointer is the QByteArray handed to png_set_write_fn, so the output grows in memory.
void appendPngBytes(png_structp png, png_bytep data, size_t length)
{
    auto* bytes = static_cast<QByteArray*>(png_get_io_ptr(png));
    bytes->append(reinterpret_cast<const char*>(data), static_cast<qsizetype>(length));
}

void flushNothing(png_structp) { }

void writeRows(const PngHandles& handles, const PngRows& rows)
{
    // RGB_ALPHA at 8 bits matches the RGBA8888 rows byte for byte.
    png_set_IHDR(handles.png, handles.info, rows.width, rows.height, 8, PNG_COLOR_TYPE_RGB_ALPHA,
        PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(handles.png, handles.info);
    for (png_uint_32 row = 0; row < rows.height; ++row)
        png_write_row(handles.png, rows.bits + static_cast<qsizetype>(row) * rows.stride);
    png_write_end(handles.png, nullptr);
}

// The only function that sets the jump target; it holds nothing to destroy.
bool writePng(const PngHandles& handles, const PngRows& rows, QByteArray* bytes)
{
    if (setjmp(png_jmpbuf(handles.png)))
        return false;
    png_set_write_fn(handles.png, bytes, appendPngBytes, flushNothing);
    writeRows(handles, rows);
    return true;
}

} // namespace

bool PngEncoder::encode(const QImage& image, QByteArray& bytes)
{
    if (image.isNull() || image.width() <= 0 || image.height() <= 0)
        return false;
    // Straight (not premultiplied) alpha in R, G, B, A byte order is what PNG stores.
    const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888);
    if (rgba.isNull())
        return false;
    const PngRows rows { rgba.constBits(), rgba.bytesPerLine(), static_cast<png_uint_32>(rgba.width()),
        static_cast<png_uint_32>(rgba.height()) };

    PngHandles handles { nullptr, nullptr };
    handles.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, failPng, ignorePngWarning);
    if (!handles.png)
        return false;
    handles.info = png_create_info_struct(handles.png);
    QByteArray written;
    const bool ok = handles.info && writePng(handles, rows, &written);
    // Runs whether or not writing succeeded; libpng accepts a null info pointer here.
    png_destroy_write_struct(&handles.png, &handles.info);
    if (ok)
        bytes = written;
    return ok;
}

bool PngEncoder::save(const QImage& image, const QString& path)
{
    QByteArray bytes;
    return encode(image, bytes) && AtomicFile::write(path, bytes);
}

} // namespace mv
