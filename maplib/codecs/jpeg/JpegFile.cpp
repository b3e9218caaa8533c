#include "maplib/codecs/jpeg/JpegFile.h"
#include "maplib/codecs/Diagnostics.h"
#include "maplib/io/WholeFile.h"
#include "platform/fs/AtomicFile.h"


#include <cstdio>
#include <csetjmp>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <new>

#include <jpeglib.h>

namespace {

// The library's error exit returns to the recovery point kept right after the error manager. Only
// the C frames of the library and Decode lie between them, and Decode holds nothing that needs a
// destructor, so the jump skips no C++ clean-up.
struct ErrorManager {
    jpeg_error_mgr manager;
    std::jmp_buf recovery;
    char message[JMSG_LENGTH_MAX];
    std::size_t size = 0;  // the stream's length
    std::size_t at = 0;    // how far the library had read when the message came
};

// Marks how far into the stream the library had read.
void MarkPosition(j_common_ptr info, ErrorManager* error)
{
    if (!info->is_decompressor)
        return;
    const auto* source = reinterpret_cast<j_decompress_ptr>(info)->src;
    if (source && source->bytes_in_buffer <= error->size)
        error->at = error->size - source->bytes_in_buffer;
}

[[noreturn]] void JpegErrorExit(j_common_ptr info)
{
    auto* error = reinterpret_cast<ErrorManager*>(info->err);
    (*info->err->format_message)(info, error->message);
    MarkPosition(info, error);
    std::longjmp(error->recovery, 1);
}

void Quiet(j_common_ptr) {}

// Warnings (a stream cut short in its image data, stray bytes) leave the library decoding; the first
// is kept for the caller.
void KeepWarning(j_common_ptr info, int level)
{
    auto* error = reinterpret_cast<ErrorManager*>(info->err);
    if (level < 0) {
        if (error->message[0] == '\0') {
            (*info->err->format_message)(info, error->message);
            MarkPosition(info, error);
        }
        ++info->err->num_warnings;
    }
}

// The picture comes from here, between the library's calls, so that an allocation failure is a
// result and never an exception through Decode.
bool Allocate(PictureBlock* block, std::uint32_t width, std::uint32_t height, bool grey) noexcept
{
    try {
        // The check of 1 GiB comes before any allocation.
        const std::uint64_t stride = (std::uint64_t{width} * (grey ? 8 : 24) + 31) / 32 * 4;
        if (stride * height > kMaxPictureBytes)
            return false;
        *block = CreateDibBlock(width, height, grey ? 8 : 24);
        if (block->empty())
            return false;
        if (grey)
            for (std::size_t i = 0; i < 256; ++i)
                std::memset(block->data() + 40 + 4 * i, static_cast<int>(i), 3);
        return true;
    } catch (const std::bad_alloc&) {
        block->clear();
        return false;
    }
}

bool Decode(const std::uint8_t* data, std::size_t size, int colours, std::uint64_t maxPixels, PictureBlock* block,
            char* message, std::size_t* at)
{
    jpeg_decompress_struct info;
    ErrorManager error;
    error.message[0] = '\0';
    error.size = size;
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = JpegErrorExit;
    error.manager.output_message = Quiet;
    error.manager.emit_message = KeepWarning;
    if (setjmp(error.recovery)) {
        jpeg_destroy_decompress(&info);
        std::memcpy(message, error.message, JMSG_LENGTH_MAX);
        *at = error.at;
        return false;
    }
    jpeg_create_decompress(&info);
    // Progressive files keep every coefficient; their working memory is held to what a picture may take.
    info.mem->max_memory_to_use = static_cast<long>(kMaxPictureBytes);
    jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
    jpeg_read_header(&info, TRUE);
    const bool grey = info.jpeg_color_space == JCS_GRAYSCALE;
    info.out_color_space = grey ? JCS_GRAYSCALE : JCS_RGB;
    if (!grey && colours > 0) {
        info.quantize_colors = TRUE;
        info.desired_number_of_colors = colours > 256 ? 256 : colours;
    }
    jpeg_calc_output_dimensions(&info);
    if (std::uint64_t{info.output_width} * info.output_height > maxPixels ||
        !Allocate(block, info.output_width, info.output_height, grey)) {
        MarkPosition(reinterpret_cast<j_common_ptr>(&info), &error);
        *at = error.at;
        jpeg_destroy_decompress(&info);
        std::strcpy(message, "Picture too large");
        return false;
    }
    jpeg_start_decompress(&info);
    const std::size_t width = info.output_width;
    const std::size_t stride = (width * (grey ? 8 : 24) + 31) / 32 * 4;
    std::uint8_t* rows = block->data() + 40 + (grey ? 1024 : 0);
    JSAMPARRAY line = (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE,
                                                static_cast<JDIMENSION>(width * info.output_components), 1);
    while (info.output_scanline < info.output_height) {
        // Rows from the top: the first read is the last row of the block.
        std::uint8_t* target = rows + stride * (info.output_height - 1 - info.output_scanline);
        jpeg_read_scanlines(&info, line, 1);
        const JSAMPLE* source = line[0];
        if (grey) {
            std::memcpy(target, source, width);
        } else if (info.quantize_colors) {
            for (std::size_t x = 0; x < width; ++x) {
                const int index = source[x];
                target[3 * x] = info.colormap[2][index];
                target[3 * x + 1] = info.colormap[1][index];
                target[3 * x + 2] = info.colormap[0][index];
            }
        } else {
            for (std::size_t x = 0; x < width; ++x) {
                target[3 * x] = source[3 * x + 2];
                target[3 * x + 1] = source[3 * x + 1];
                target[3 * x + 2] = source[3 * x];
            }
        }
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    std::memcpy(message, error.message, JMSG_LENGTH_MAX);
    *at = error.at;
    return true;
}

// Compresses the rows (3 bytes a pixel in colour, 1 in grey) to out. Only plain locals live here, so
// the jump from the error exit skips no destructor.
bool Compress(std::FILE* out, const std::uint8_t* rows, unsigned width, unsigned height, bool colour, int quality)
{
    jpeg_compress_struct info;
    ErrorManager error;
    error.message[0] = '\0';
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = JpegErrorExit;
    error.manager.output_message = Quiet;
    if (setjmp(error.recovery)) {
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, out);
    info.image_width = width;
    info.image_height = height;
    info.input_components = colour ? 3 : 1;
    info.in_color_space = colour ? JCS_RGB : JCS_GRAYSCALE;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    const std::size_t stride = std::size_t{width} * (colour ? 3 : 1);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(rows + stride * info.next_scanline);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

} // namespace

PictureBlock JpegFile::JpegToDIB(std::span<const std::uint8_t> data, int colours, std::uint64_t maxPixels)
{
    PictureBlock block;
    char message[JMSG_LENGTH_MAX] = {};
    std::size_t at = 0;
    if (data.empty()) {
        LogDiagnosticReason("Empty JPEG file");
        return {};
    }
    const bool decoded = Decode(data.data(), data.size(), colours, maxPixels, &block, message, &at);
    // A refusal, or the warning of a stream the library decoded all the same.
    if (message[0] != '\0')
        ShowDiagnosticAt({}, DiagnosticUnit::Offset, static_cast<std::int64_t>(at), message, DiagnosticLevel::Reason);
    if (!decoded)
        return {};
    return block;
}

PictureBlock JpegFile::JpegFileToDIB(const std::string& path, int colours)
{
    const DiagnosticScope scope(path);
    const auto bytes = ReadWholeFile(path);
    if (!bytes) {
        LogDiagnosticReason("Can't open " + path);
        return {};
    }
    return JpegToDIB(*bytes, colours);
}

int JpegFile::RGBToJpegFile(const std::string& fileName, const std::uint8_t* data, unsigned width, unsigned height,
                            int colour, int quality)
{
    if (!data || width == 0 || height == 0)
        return 0;
    std::vector<std::uint8_t> grey;
    if (!colour) {
        try {
            grey.resize(std::size_t{width} * height);
        } catch (const std::bad_alloc&) {
            ShowDiagnostic("Memory error");
            return 0;
        }
        for (std::size_t i = 0; i < grey.size(); ++i) {
            const std::uint8_t* p = data + 3 * i;
            grey[i] = static_cast<std::uint8_t>(0.587 * p[1] + 0.299 * p[0] + 0.114 * p[2]);
        }
    }
    return RowsToJpegFile(fileName, colour ? data : grey.data(), width, height, colour, quality);
}

int JpegFile::RowsToJpegFile(const std::string& fileName, const std::uint8_t* rows, unsigned width, unsigned height,
                             int colour, int quality)
{
    namespace fs = std::filesystem;
    if (!rows || width == 0 || height == 0)
        return 0;
    if (fileName.empty())
        return Compress(stdout, rows, width, height, colour != 0, quality) ? 1 : 0;

    io::AtomicFile file(fileName);
    std::FILE* out = file.Stream();
    if (!out) {
        ShowDiagnostic("JpegFile :\nCan't open " + fileName + "\n");
        return 0;
    }
    return Compress(out, rows, width, height, colour != 0, quality) && file.Commit() ? 1 : 0;
}
