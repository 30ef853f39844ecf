#include "framework/image/JpegEncoder.h"

#include "framework/serial/AtomicFile.h"

#include <QPainter>

#include <algorithm>
#include <csetjmp>
#include <cstdio> // jpeglib.h uses FILE without including stdio itself
#include <jpeglib.h>

namespace mv {

namespace {

// Everything libjpeg touches is plain data: it leaves its functions by longjmp, which
// skips destructors.
struct JpegRows {
    const unsigned char* bits;
    qsizetype stride;
    JDIMENSION width;
    JDIMENSION height;
};

struct JpegFailure {
    jpeg_error_mgr manager; // first, so libjpeg's pointer to it leads back here
    std::jmp_buf jump;
};

// The compressed bytes go straight into a QByteArray, a chunk at a time. This stands in
// for jpeg_mem_dest, whose buffer pointer is left dangling when compression is abandoned
// after the buffer has grown, so that it could be neither used nor safely freed.
struct JpegSink {
    jpeg_destination_mgr manager; // first, for the same reason
    QByteArray* bytes;
    JOCTET chunk[16384];
};

struct JpegJob {
    jpeg_compress_struct info;
    JpegFailure failure;
    JpegSink sink;
};

[[noreturn]] void failJpeg(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<JpegFailure*>(info->err)->jump, 1);
}

// libjpeg would print warnings and traces on stderr.
void ignoreJpegMessage(j_common_ptr, int) { }

void printNothing(j_common_ptr) { }

JpegSink* sinkOf(j_compress_ptr info)
{
    return reinterpret_cast<JpegSink*>(info->dest);
}

void startSink(j_compress_ptr info)
{
    JpegSink* sink = sinkOf(info);
    sink->manager.next_output_byte = sink->chunk;
    sink->manager.free_in_buffer = sizeof sink->chunk;
}

boolean flushChunk(j_compress_ptr info)
{
    JpegSink* sink = sinkOf(info);
    // libjpeg calls this when the chunk is full, whatever free_in_buffer says.
    sink->bytes->append(
        reinterpret_cast<const char*>(sink->chunk), static_cast<qsizetype>(sizeof sink->chunk));
    startSink(info);
    return TRUE;
}

void finishSink(j_compress_ptr info)
{
    JpegSink* sink = sinkOf(info);
    const auto used = static_cast<qsizetype>(sizeof sink->chunk - sink->manager.free_in_buffer);
    sink->bytes->append(reinterpret_cast<const char*>(sink->chunk), used);
}

void writeScanlines(jpeg_compress_struct& info, const JpegRows& rows, int quality)
{
    info.image_width = rows.width;
    info.image_height = rows.height;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        // libjpeg's row type is not const, though it only reads the row.
        auto* row
            = const_cast<JSAMPLE*>(rows.bits + static_cast<qsizetype>(info.next_scanline) * rows.stride);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
}

// The only function that sets the jump target; it holds nothing to destroy.
bool compress(JpegJob& job, const JpegRows& rows, int quality)
{
    if (setjmp(job.failure.jump))
        return false;
    jpeg_create_compress(&job.info);
    job.info.dest = &job.sink.manager;
    writeScanlines(job.info, rows, quality);
    return true;
}

QImage flattenedOnWhite(const QImage& image)
{
    // Format_RGB888 is exactly libjpeg's JCS_RGB layout (rows padded: use bytesPerLine).
    QImage flat(image.size(), QImage::Format_RGB888);
    if (flat.isNull())
        return flat;
    flat.fill(Qt::white);
    QPainter painter(&flat);
    painter.drawImage(0, 0, image);
    painter.end();
    return flat;
}

} // namespace

bool JpegEncoder::encode(const QImage& image, QByteArray& bytes, int quality)
{
    if (image.isNull() || image.width() <= 0 || image.height() <= 0)
        return false;
    const QImage flat = flattenedOnWhite(image);
    if (flat.isNull())
        return false;
    const JpegRows rows { flat.constBits(), flat.bytesPerLine(), static_cast<JDIMENSION>(flat.width()),
        static_cast<JDIMENSION>(flat.height()) };

    QByteArray written;
    JpegJob job {};
    job.info.err = jpeg_std_error(&job.failure.manager);
    job.failure.manager.error_exit = failJpeg;
    job.failure.manager.emit_message = ignoreJpegMessage;
    job.failure.manager.output_message = printNothing;
    job.sink.manager.init_destination = startSink;
    job.sink.manager.empty_output_buffer = flushChunk;
    job.sink.manager.term_destination = finishSink;
    job.sink.bytes = &written;

    const bool ok = compress(job, rows, std::clamp(quality, 1, 100));
    jpeg_destroy_compress(&job.info);
    if (ok)
        bytes = written;
    return ok;
}

bool JpegEncoder::save(const QImage& image, const QString& path, int quality)
{
    QByteArray bytes;
    return encode(image, bytes, quality) && AtomicFile::write(path, bytes);
}

} // namespace mv
