// png/png_file.cpp — indexed PNG files through libpng.
//
// libpng reports errors by longjmp. Every libpng call is made inside a small function that sets
// the jump point and holds nothing with a destructor, so a jump never skips one; the structures
// are owned by RAII objects in the callers. Files are read whole and written whole through
// files, so a PNG is never left half written and a pipe never waited on.
#include "png/png_file.h"
#include "png/png_rgba.h"

#include "files/read_file.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>

namespace png {
namespace {

// Where libpng's error handler leaves the message before it jumps back.
struct ErrorText {
    char text[200] = {};
};

void on_error(png_structp png, png_const_charp message) {
    auto *error = static_cast<ErrorText *>(png_get_error_ptr(png));
    std::snprintf(error->text, sizeof error->text, "%s", message);
    png_longjmp(png, 1);
}

void on_warning(png_structp, png_const_charp) {}

std::string failure(const std::filesystem::path &file, const std::string &reason) {
    return file.string() + ": " + reason;
}

class WriteStruct {
  public:
    explicit WriteStruct(ErrorText &error) {
        png_ = png_create_write_struct(PNG_LIBPNG_VER_STRING, &error, on_error, on_warning);
        if (png_ != nullptr) {
            info_ = png_create_info_struct(png_);
        }
    }
    ~WriteStruct() { png_destroy_write_struct(&png_, &info_); }
    WriteStruct(const WriteStruct &) = delete;
    WriteStruct &operator=(const WriteStruct &) = delete;
    bool ok() const { return png_ != nullptr && info_ != nullptr; }
    png_structp png() const { return png_; }
    png_infop info() const { return info_; }

  private:
    png_structp png_ = nullptr;
    png_infop info_ = nullptr;
};

class ReadStruct {
  public:
    explicit ReadStruct(ErrorText &error) {
        png_ = png_create_read_struct(PNG_LIBPNG_VER_STRING, &error, on_error, on_warning);
        if (png_ != nullptr) {
            info_ = png_create_info_struct(png_);
        }
    }
    ~ReadStruct() { png_destroy_read_struct(&png_, &info_, nullptr); }
    ReadStruct(const ReadStruct &) = delete;
    ReadStruct &operator=(const ReadStruct &) = delete;
    bool ok() const { return png_ != nullptr && info_ != nullptr; }
    png_structp png() const { return png_; }
    png_infop info() const { return info_; }

  private:
    png_structp png_ = nullptr;
    png_infop info_ = nullptr;
};

// No object with a destructor lives in this frame (a libpng error jumps back to setjmp).
// The output (a FILE or memory) is set up before.
bool write_png(png_structp png, png_infop info, png_uint_32 width, png_uint_32 height,
               const png_color *palette, int colours, png_bytepp rows) {
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_PLTE(png, info, palette, colours);
    png_set_compression_level(png, kDeflateLevel);
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, info);
    return true;
}

// Writes 8-bit RGBA rows. No object with a destructor lives in this frame.
bool write_rgba_png(png_structp png, png_infop info, png_uint_32 width, png_uint_32 height,
                    png_bytepp rows) {
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, info);
    return true;
}

struct Header {
    png_uint_32 width = 0, height = 0;
    int bit_depth = 0, colour_type = 0;
    int colours = 0;
    png_color palette[256] = {};
};

// Reads up to the first image data, the 8 signature bytes already taken from the input (a FILE
// or memory, set up before). No object with a destructor lives in this frame.
bool read_header(png_structp png, png_infop info, Header &header) {
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    png_set_sig_bytes(png, 8);
    // Our own limit is checked once the size is known, with a message that says so.
    png_set_user_limits(png, 0x7fffffff, 0x7fffffff);
    png_read_info(png, info);
    header.width = png_get_image_width(png, info);
    header.height = png_get_image_height(png, info);
    header.bit_depth = png_get_bit_depth(png, info);
    header.colour_type = png_get_color_type(png, info);
    png_colorp palette = nullptr;
    int colours = 0;
    if (header.colour_type == PNG_COLOR_TYPE_PALETTE &&
        png_get_PLTE(png, info, &palette, &colours) != 0 && colours > 0 && colours <= 256) {
        header.colours = colours;
        std::memcpy(header.palette, palette, sizeof(png_color) * static_cast<std::size_t>(colours));
    }
    return true;
}

// No object with a destructor lives in this frame.
bool read_rows(png_structp png, png_infop info, png_bytepp rows) {
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    png_set_packing(png);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    png_read_image(png, rows);
    png_read_end(png, nullptr);
    return true;
}

// Reads the rows as 8-bit RGBA whatever the file holds: a palette expanded (its tRNS as alpha),
// grey widened to RGB, 16 bits cut to 8, an opaque alpha added. No object with a destructor
// lives in this frame.
bool read_rgba_rows(png_structp png, png_infop info, png_bytepp rows, std::size_t row_bytes) {
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != row_bytes) {
        png_error(png, "rows of an unexpected size");
    }
    png_read_image(png, rows);
    png_read_end(png, nullptr);
    return true;
}

const char *colour_type_name(int colour_type) {
    switch (colour_type) {
    case PNG_COLOR_TYPE_GRAY:
    case PNG_COLOR_TYPE_GRAY_ALPHA:
        return "greyscale";
    default:
        return "truecolour";
    }
}

// An image checked for writing, in the form libpng takes it.
struct Prepared {
    std::array<png_color, 256> palette{};
    std::vector<png_bytep> rows;
};

// An empty string when `image` can be written (filling `prepared`), else the reason.
std::string prepare(const IndexedImage &image, Prepared &prepared) {
    if (files::Outcome wrong = image_fault(image); !wrong) {
        return wrong.why;
    }
    const auto width = static_cast<std::size_t>(image.width);
    const auto height = static_cast<std::size_t>(image.height);
    for (std::size_t i = 0; i < image.palette.size(); ++i) {
        prepared.palette[i] = {image.palette[i].r, image.palette[i].g, image.palette[i].b};
    }
    prepared.rows.resize(height);
    for (std::size_t y = 0; y < height; ++y) {
        // libpng takes non-const row pointers but only reads them when writing.
        prepared.rows[y] = const_cast<png_bytep>(image.pixels.data() + y * width);
    }
    return {};
}

// Writes the prepared image to the output `codec` was set up with; the reason on failure.
std::string write_prepared(WriteStruct &codec, ErrorText &reason, const IndexedImage &image,
                           Prepared &prepared) {
    if (!write_png(codec.png(), codec.info(), static_cast<png_uint_32>(image.width),
                   static_cast<png_uint_32>(image.height), prepared.palette.data(),
                   static_cast<int>(image.palette.size()), prepared.rows.data())) {
        return reason.text;
    }
    return {};
}

void append_to_memory(png_structp png, png_bytep data, png_size_t length) {
    auto *bytes = static_cast<std::vector<uint8_t> *>(png_get_io_ptr(png));
    bytes->insert(bytes->end(), data, data + length);
}

void flush_memory(png_structp) {}

// A PNG file held in memory, read from just after its signature.
struct MemorySource {
    std::span<const uint8_t> bytes;
    std::size_t at = 8;
};

void read_from_memory(png_structp png, png_bytep data, png_size_t length) {
    auto *source = static_cast<MemorySource *>(png_get_io_ptr(png));
    if (length > source->bytes.size() - source->at) {
        png_error(png, "the file ends too soon");
    }
    std::memcpy(data, source->bytes.data() + source->at, length);
    source->at += length;
}

// Reads the header into `header` from the input `codec` was set up with: why the file is broken,
// or its picture larger than `max_side` pixels a side; empty when it is read and fits.
std::string read_sized_header(ReadStruct &codec, ErrorText &reason, Header &header, int max_side) {
    if (!read_header(codec.png(), codec.info(), header)) {
        return std::string("broken PNG: ") + reason.text;
    }
    const auto limit = static_cast<png_uint_32>(std::max(max_side, 0));
    if (header.width > limit || header.height > limit) {
        return "too large (" + std::to_string(header.width) + "x" + std::to_string(header.height) +
               ", at most " + std::to_string(max_side) + " pixels a side)";
    }
    return {};
}

// Reads the image from the input `codec` was set up with (the signature already checked).
std::string read_image(ReadStruct &codec, ErrorText &reason, IndexedImage &image, int max_side) {
    Header header;
    // Too large first: no reader here takes such a picture, indexed or not.
    if (std::string why = read_sized_header(codec, reason, header, max_side); !why.empty()) {
        return why;
    }
    if (header.colour_type != PNG_COLOR_TYPE_PALETTE) {
        return std::string("a ") + colour_type_name(header.colour_type) +
               " PNG, not an indexed (palette) one";
    }
    if (header.colours == 0) {
        return "broken PNG: no palette";
    }

    const std::size_t width = header.width;
    const std::size_t height = header.height;
    std::vector<uint8_t> pixels(width * height);
    std::vector<png_bytep> rows(height);
    for (std::size_t y = 0; y < height; ++y) {
        rows[y] = pixels.data() + y * width;
    }
    if (!read_rows(codec.png(), codec.info(), rows.data())) {
        return std::string("broken PNG: ") + reason.text;
    }
    for (uint8_t index : pixels) {
        if (index >= header.colours) {
            return "broken PNG: pixel index " + std::to_string(index) +
                   " is beyond the palette of " + std::to_string(header.colours) + " entries";
        }
    }

    image.width = static_cast<int>(width);
    image.height = static_cast<int>(height);
    image.pixels = std::move(pixels);
    image.palette.clear();
    for (int i = 0; i < header.colours; ++i) {
        image.palette.push_back(
            {header.palette[i].red, header.palette[i].green, header.palette[i].blue});
    }
    return {};
}

// Reads the image as RGBA from the input `codec` was set up with (the signature already checked).
std::string read_rgba_image(ReadStruct &codec, ErrorText &reason, RgbaImage &image, int max_side) {
    Header header;
    if (std::string why = read_sized_header(codec, reason, header, max_side); !why.empty()) {
        return why;
    }
    const std::size_t width = header.width;
    const std::size_t height = header.height;
    std::vector<uint8_t> rgba(width * height * 4);
    std::vector<png_bytep> rows(height);
    for (std::size_t y = 0; y < height; ++y) {
        rows[y] = rgba.data() + y * width * 4;
    }
    if (!read_rgba_rows(codec.png(), codec.info(), rows.data(), width * 4)) {
        return std::string("broken PNG: ") + reason.text;
    }
    image.width = static_cast<int>(width);
    image.height = static_cast<int>(height);
    image.rgba = std::move(rgba);
    image.indexed = header.colour_type == PNG_COLOR_TYPE_PALETTE;
    return {};
}

// Reads the PNG file held in `bytes` (`name` in messages) with `read`, which takes the codec set
// up on the bytes after the signature and gives the reason it failed, or empty.
template <typename Read>
std::string decode_from_memory(std::span<const uint8_t> bytes, const std::string &name,
                               const Read &read) {
    if (bytes.size() < 8 || png_sig_cmp(bytes.data(), 0, 8) != 0) {
        return failure(name, "not a PNG file");
    }
    ErrorText reason;
    ReadStruct codec(reason);
    if (!codec.ok()) {
        return failure(name, "out of memory");
    }
    MemorySource source{bytes};
    png_set_read_fn(codec.png(), &source, read_from_memory);
    if (std::string error = read(codec, reason); !error.empty()) {
        return failure(name, error);
    }
    return {};
}

} // namespace

files::Outcome encode_rgba(const RgbaImage &image, std::vector<uint8_t> &bytes) {
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() !=
            static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4) {
        return "the image has no pixels, or not as many as its size says";
    }
    ErrorText reason;
    WriteStruct codec(reason);
    if (!codec.ok()) {
        return "out of memory";
    }
    std::vector<png_bytep> rows(static_cast<std::size_t>(image.height));
    for (std::size_t y = 0; y < rows.size(); ++y) {
        // libpng takes non-const row pointers but only reads them when writing.
        rows[y] = const_cast<png_bytep>(image.rgba.data() +
                                        y * static_cast<std::size_t>(image.width) * 4);
    }
    std::vector<uint8_t> written;
    png_set_write_fn(codec.png(), &written, append_to_memory, flush_memory);
    if (!write_rgba_png(codec.png(), codec.info(), static_cast<png_uint_32>(image.width),
                        static_cast<png_uint_32>(image.height), rows.data())) {
        return reason.text;
    }
    bytes = std::move(written);
    return {};
}

files::Outcome decode_rgba(std::span<const uint8_t> bytes, const std::string &name,
                           RgbaImage &image, int max_side) {
    return decode_from_memory(bytes, name, [&](ReadStruct &codec, ErrorText &reason) {
        return read_rgba_image(codec, reason, image, max_side);
    });
}

files::Outcome encode_indexed(const IndexedImage &image, std::vector<uint8_t> &bytes) {
    Prepared prepared;
    if (std::string wrong = prepare(image, prepared); !wrong.empty()) {
        return wrong;
    }
    ErrorText reason;
    WriteStruct codec(reason);
    if (!codec.ok()) {
        return "out of memory";
    }
    std::vector<uint8_t> written;
    png_set_write_fn(codec.png(), &written, append_to_memory, flush_memory);
    if (std::string error = write_prepared(codec, reason, image, prepared); !error.empty()) {
        return error;
    }
    bytes = std::move(written);
    return {};
}

files::Outcome decode_indexed(std::span<const uint8_t> bytes, const std::string &name,
                              IndexedImage &image, int max_side) {
    return decode_from_memory(bytes, name, [&](ReadStruct &codec, ErrorText &reason) {
        return read_image(codec, reason, image, max_side);
    });
}

} // namespace png
