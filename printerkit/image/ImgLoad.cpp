/*
 * Turns BMP and JPEG bytes into one working form: an uncompressed 24-bit BMP image with a 54-byte
 * header and its rows stored bottom-up. A BMP passes through readSource, which checks the header
 * fields against the bytes present and fills a Source; ImgExpandTo24 then returns an already plain
 * image as it is, or allocates one with newWorking and picks a converter by depth. A JPEG is
 * decoded by libjpeg straight into such an image, with errors jumping back to withJpegHeader.
 * Refused input comes back as nullopt or false, and calls share no state. Separate functions read
 * the sides from a header without decoding pixels.
 */
#include "printerkit/image/ImgLoad.h"
#include "printerkit/image/LittleEndian.h"

#include "platform/base/Memory.h"
#include "platform/base/Path.h"

#include <jpeglib.h>

#include <algorithm>
#include <cctype>
#include <csetjmp>
#include <cstdint>
#include <cstring>
#include <thread>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace printerkit {

namespace {

using namespace le;

// Fresh memory costs most where its pages are first touched, one page fault each. Above a few
// megabytes several threads take the faults of their own parts at once before the buffer is
// filled; where the system cannot do that, the filling takes them.
void resizeTouched(ImgBlock& buffer, std::size_t n)
{
    constexpr std::size_t kPart = std::size_t{4} << 20;
    // The reserve must come before the page work and cover the whole of n: a later reallocation in
    // resize would move the buffer away from the pages just touched.
    buffer.reserve(plat::largePageCapacity(n));
    plat::adviseLargePages(buffer.data(), buffer.capacity());
    const std::uintptr_t page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    // The start is rounded up and the end down, so that madvise gets whole pages lying inside the
    // buffer. With 4096-byte pages, a buffer at address 5000 begins its touched range at 8192.
    const auto begin = (reinterpret_cast<std::uintptr_t>(buffer.data()) + page - 1) & ~(page - 1);
    const auto end = (reinterpret_cast<std::uintptr_t>(buffer.data()) + n) & ~(page - 1);
    // One part for each full 4 MB, at most four: 10 MB gives 2 parts, 40 MB gives 4. Below 8 MB
    // there are fewer than two parts and no thread is started.
    const std::size_t parts = end > begin ? std::min<std::size_t>((end - begin) / kPart, 4) : 0;
    if (parts >= 2) {
        auto touch = [&](std::size_t i) {
            // The offset is rounded down to a page, and a part's end is computed by the same
            // formula as the next part's start, so the parts meet without gap or overlap. The last
            // part runs to `end` itself.
            const std::uintptr_t from = begin + ((end - begin) * i / parts & ~(page - 1));
            const std::uintptr_t to =
                i + 1 == parts ? end : begin + ((end - begin) * (i + 1) / parts & ~(page - 1));
            (void)::madvise(reinterpret_cast<void*>(from), to - from, MADV_POPULATE_WRITE);
        };
        // The threads are joined when this vector leaves the block, so the touching is over before
        // resize writes to the same memory and before the locals that `touch` refers to are gone.
        std::vector<std::jthread> others;
        for (std::size_t i = 1; i < parts; ++i) others.emplace_back(touch, i);
        touch(0);
    }
    buffer.resize(n);
}

// A zero-filled working image of the given size; the type and reserved words from `source`.
ImgBlock newWorking(std::uint32_t width, std::uint32_t height, const BYTE* source)
{
    // The sides must have passed ImgWorkingFits before this point: the sizes are stored below in
    // 32-bit header fields, and the allocation follows from them directly.
    const std::size_t image = ImgRowBytes(width, 24) * height;
    ImgBlock out;
    resizeTouched(out, kImgHeaderBytes + image);
    if (source) {
        std::memcpy(out.data(), source, 2);
        std::memcpy(out.data() + 6, source + 6, 4);
    } else {
        out[0] = 'B';
        out[1] = 'M';
    }
    // Compression at offset 30 and the colour count at 46 are not written here; they rely on the
    // buffer being zero-filled. The positive height at 22 is what declares the rows bottom-up.
    put32(out.data() + 2, static_cast<std::uint32_t>(out.size()));
    put32(out.data() + 10, kImgHeaderBytes);
    put32(out.data() + 14, 40);
    put32(out.data() + 18, width);
    put32(out.data() + 22, height);
    put16(out.data() + 26, 1);
    put16(out.data() + 28, 24);
    put32(out.data() + 34, static_cast<std::uint32_t>(image));
    return out;
}

// Takes 64 bits so that a negative 32-bit side and an unsigned one above 2^31 both arrive with
// their true value and are refused.
bool sideFits(std::int64_t side) { return side > 0 && side <= kImgMaxSide; }

struct Rgb {
    BYTE b = 0, g = 0, r = 0;
};

// What the expansion reads of a BMP file image, checked against its size.
struct Source {
    // Borrowed, not owned: the file bytes must outlive the Source and stay where they are while a
    // converter reads them.
    const BYTE* file = nullptr;
    std::size_t size = 0;
    std::uint32_t width = 0, height = 0;
    bool topDown = false;
    unsigned bits = 0;
    std::uint32_t compression = 0;
    std::uint32_t dataOffset = 0;
    // Holds the entries really present in the file, which may be fewer than the depth can address;
    // entry() covers the rest.
    std::vector<Rgb> palette;

    const BYTE* data() const { return file + dataOffset; }
    // Cannot wrap below zero, because readSource refuses an offset beyond the size.
    std::size_t dataSize() const { return size - dataOffset; }
};

// The working row a stored row goes to: bottom-up, whatever the source's order.
BYTE* workingRow(ImgBlock& out, const Source& s, std::uint32_t storedRow)
{
    // storedRow must be below the height. In a top-down picture of 10 rows, stored row 0 goes to
    // working row 9 and stored row 9 to row 0.
    const std::uint32_t y = s.topDown ? s.height - 1 - storedRow : storedRow;
    return out.data() + kImgHeaderBytes + ImgRowBytes(s.width, 24) * y;
}

// Blue comes first, as in the BMP file; x must lie inside the row, since nothing is checked here.
void putPixel(BYTE* row, std::uint32_t x, Rgb c)
{
    row[3 * x] = c.b;
    row[3 * x + 1] = c.g;
    row[3 * x + 2] = c.r;
}

// A pixel may name a colour the file's table does not have; it becomes black instead of reading
// past the palette.
Rgb entry(const Source& s, unsigned index) { return index < s.palette.size() ? s.palette[index] : Rgb{}; }

// The converters for uncompressed data rely on this one test for all their reads, so it has to
// pass before their loops start. The product is taken in 64 bits to keep it from wrapping.
bool uncompressedFits(const Source& s)
{
    const std::uint64_t need = std::uint64_t(ImgRowBytes(s.width, s.bits)) * s.height;
    return need <= s.dataSize();
}

bool ImgConvert1To24(const Source& s, ImgBlock& out)
{
    if (s.compression != 0 || !uncompressedFits(s)) return false;
    const std::size_t stride = ImgRowBytes(s.width, 1);
    for (std::uint32_t y = 0; y < s.height; ++y) {
        const BYTE* in = s.data() + stride * y;
        BYTE* row = workingRow(out, s, y);
        // The highest bit of a byte is its leftmost pixel: x = 10 reads byte 1 and shifts it by 5.
        for (std::uint32_t x = 0; x < s.width; ++x)
            putPixel(row, x, entry(s, (in[x / 8] >> (7 - x % 8)) & 1));
    }
    return true;
}

// Run-length 4- and 8-bit data: runs, deltas and absolute groups are clipped at the row and the
// picture; data that ends without the end-of-picture code ends the picture.
bool decodeRle(const Source& s, ImgBlock& out, bool four)
{
    if (s.topDown) return false;   // run-length pictures are stored bottom-up only
    const BYTE* p = s.data();
    const BYTE* end = s.file + s.size;
    std::uint64_t x = 0, y = 0;
    // The position advances even when the pixel falls outside, so an overlong run is cut at the
    // row's edge and does not spill into the next row.
    auto put = [&](unsigned index) {
        if (x < s.width && y < s.height)
            putPixel(workingRow(out, s, static_cast<std::uint32_t>(y)), static_cast<std::uint32_t>(x),
                     entry(s, index));
        ++x;
    };
    while (end - p >= 2 && y < s.height) {
        const BYTE n = p[0], v = p[1];
        p += 2;
        if (n > 0) {
            // In 4-bit data the two halves of the value alternate, high half first: count 5 with
            // value 0xAB gives A, B, A, B, A.
            for (unsigned i = 0; i < n; ++i) put(four ? ((i % 2) ? (v & 0x0F) : (v >> 4)) : v);
        } else if (v == 0) {
            // End of row: the rest of the row is skipped, whatever x was.
            x = 0;
            ++y;
        } else if (v == 1) {
            break;
        } else if (v == 2) {
            // A delta moves the position right and up by the next two bytes without painting what
            // it passes over.
            if (end - p < 2) break;
            x += p[0];
            y += p[1];
            p += 2;
        } else {
            // Here v is 3 or more and counts pixels, not bytes: 5 pixels take 5 bytes in 8-bit
            // data and 3 in 4-bit data. A group that is cut off by the end of the data is dropped
            // whole.
            const std::size_t bytes = four ? (v + 1u) / 2u : v;
            if (static_cast<std::size_t>(end - p) < bytes) break;
            for (unsigned i = 0; i < v; ++i)
                put(four ? ((i % 2) ? (p[i / 2] & 0x0F) : (p[i / 2] >> 4)) : p[i]);
            // Absolute groups are padded to an even length, so the 3 bytes of the example advance
            // by 4. Without the padding step the following codes would be read one byte off.
            p += bytes + (bytes % 2);
        }
    }
    return true;
}

bool ImgDecodeRle4(const Source& s, ImgBlock& out) { return decodeRle(s, out, true); }
bool ImgDecodeRle8(const Source& s, ImgBlock& out) { return decodeRle(s, out, false); }

bool ImgConvert4To24(const Source& s, ImgBlock& out)
{
    // Compression 2 is the 4-bit run-length form. It branches off before the size check because
    // packed data has no length that follows from the sides.
    if (s.compression == 2) return ImgDecodeRle4(s, out);
    if (s.compression != 0 || !uncompressedFits(s)) return false;
    const std::size_t stride = ImgRowBytes(s.width, 4);
    for (std::uint32_t y = 0; y < s.height; ++y) {
        const BYTE* in = s.data() + stride * y;
        BYTE* row = workingRow(out, s, y);
        // Two pixels share a byte, the left one in the high half.
        for (std::uint32_t x = 0; x < s.width; ++x)
            putPixel(row, x, entry(s, (x % 2) ? (in[x / 2] & 0x0F) : (in[x / 2] >> 4)));
    }
    return true;
}

bool ImgConvert8To24(const Source& s, ImgBlock& out)
{
    // Compression 1 is the 8-bit run-length form and, being packed, must also avoid the size check
    // for uncompressed rows.
    if (s.compression == 1) return ImgDecodeRle8(s, out);
    if (s.compression != 0 || !uncompressedFits(s)) return false;
    const std::size_t stride = ImgRowBytes(s.width, 8);
    for (std::uint32_t y = 0; y < s.height; ++y) {
        const BYTE* in = s.data() + stride * y;
        BYTE* row = workingRow(out, s, y);
        for (std::uint32_t x = 0; x < s.width; ++x) putPixel(row, x, entry(s, in[x]));
    }
    return true;
}

// One colour channel of a 16- or 32-bit pixel: which bits belong to it, how far to shift them
// down, and the channel's highest level.
struct Mask {
    std::uint32_t mask = 0;
    unsigned shift = 0;
    std::uint32_t max = 0;
};

// The shift is the position of the lowest set bit, and max the mask moved down by it: 0x7C00 gives
// shift 10 and max 31. A mask without bits ends with shift 16 and max 0.
Mask mask16(std::uint32_t m)
{
    Mask k;
    k.mask = m & 0xFFFF;
    while (k.shift < 16 && !((k.mask >> k.shift) & 1)) ++k.shift;
    k.max = k.shift < 16 ? k.mask >> k.shift : 0;
    return k;
}

// Finds the shift as mask16 does, 0xFF0000 giving 16, but leaves max at 0, as the 32-bit converter
// does not scale by it. An empty mask ends with shift 32.
Mask mask32(std::uint32_t m)
{
    Mask k;
    k.mask = m;
    while (k.shift < 32 && !((k.mask >> k.shift) & 1)) ++k.shift;
    return k;
}

// Fetches the channel masks of compression 3 and refuses other kinds. The three words lie at 54 to
// 65, hence the 66 bytes; longer headers carry their own masks at the same place. The outputs are
// untouched on failure.
bool masksOf(const Source& s, std::uint32_t& r, std::uint32_t& g, std::uint32_t& b)
{
    if (s.compression != 3) return false;
    if (s.size < 66) return false;
    r = u32(s.file + 54);
    g = u32(s.file + 58);
    b = u32(s.file + 62);
    return true;
}

bool ImgConvert16To24(const Source& s, ImgBlock& out)
{
    // Without compression a 16-bit pixel has five bits per channel, the top bit unused; these
    // masks stand unless the file brings its own.
    std::uint32_t r = 0x7C00, g = 0x03E0, b = 0x001F;
    if (s.compression != 0 && !masksOf(s, r, g, b)) return false;
    if (!uncompressedFits(s)) return false;
    const Mask mr = mask16(r), mg = mask16(g), mb = mask16(b);
    auto channel = [](std::uint32_t px, const Mask& m) -> BYTE {
        if (m.max == 0) return 0;   // a mask of 0 has no levels
        // Stretches the channel's levels to 0..255: with max 31, level 31 becomes 255 and level 16
        // becomes 131, rounded down.
        return static_cast<BYTE>((((px & m.mask) >> m.shift) & 0xFF) * 255 / m.max);
    };
    const std::size_t stride = ImgRowBytes(s.width, 16);
    for (std::uint32_t y = 0; y < s.height; ++y) {
        const BYTE* in = s.data() + stride * y;
        BYTE* row = workingRow(out, s, y);
        for (std::uint32_t x = 0; x < s.width; ++x) {
            const std::uint32_t px = u16(in + 2 * x);
            putPixel(row, x, Rgb{channel(px, mb), channel(px, mg), channel(px, mr)});
        }
    }
    return true;
}

bool ImgConvert32To24(const Source& s, ImgBlock& out)
{
    // In an uncompressed pixel, read as a little-endian word, the lowest byte is blue and the
    // highest belongs to no channel; it is dropped.
    std::uint32_t r = 0xFF0000, g = 0x00FF00, b = 0x0000FF;
    if (s.compression != 0 && !masksOf(s, r, g, b)) return false;
    if (!uncompressedFits(s)) return false;
    const Mask mr = mask32(r), mg = mask32(g), mb = mask32(b);
    auto channel = [](std::uint32_t px, const Mask& m) -> BYTE {
        // Shifting a 32-bit value by 32 is undefined, so an empty mask yields 0 without shifting.
        return m.shift < 32 ? static_cast<BYTE>((px & m.mask) >> m.shift) : 0;
    };
    const std::size_t stride = ImgRowBytes(s.width, 32);
    for (std::uint32_t y = 0; y < s.height; ++y) {
        const BYTE* in = s.data() + stride * y;
        BYTE* row = workingRow(out, s, y);
        for (std::uint32_t x = 0; x < s.width; ++x) {
            const std::uint32_t px = u32(in + 4 * x);
            putPixel(row, x, Rgb{channel(px, mb), channel(px, mg), channel(px, mr)});
        }
    }
    return true;
}

// Serves 24-bit pictures that isPlain24 turned down, such as top-down ones or those with a longer
// header or a gap before the pixels. The pixel bytes of a row are copied without its padding.
bool ImgConvert24To24(const Source& s, ImgBlock& out)
{
    if (s.compression != 0 || !uncompressedFits(s)) return false;
    const std::size_t stride = ImgRowBytes(s.width, 24);
    for (std::uint32_t y = 0; y < s.height; ++y)
        std::memcpy(workingRow(out, s, y), s.data() + stride * y, std::size_t{3} * s.width);
    return true;
}

// The fields of a BMP file image; nullopt when they do not describe a picture inside the bytes.
std::optional<Source> readSource(const BYTE* file, std::size_t size)
{
    // Makes the fixed-offset reads below valid and keeps `size - 14` from wrapping.
    if (size < kImgHeaderBytes) return std::nullopt;
    Source s;
    s.file = file;
    s.size = size;
    const std::uint32_t headerSize = u32(s.file + 14);
    // Headers shorter than 40 bytes keep their fields elsewhere: not a picture this reader knows.
    if (headerSize < 40 || headerSize > s.size - 14) return std::nullopt;
    // The sides are signed in the file: a negative height marks a top-down picture, while a
    // negative width is refused.
    const auto width = static_cast<std::int32_t>(u32(s.file + 18));
    const auto height = static_cast<std::int32_t>(u32(s.file + 22));
    // The height is negated in 64 bits because the lowest 32-bit value has no positive counterpart
    // in 32 bits.
    if (!sideFits(width) || height == 0 || !sideFits(height < 0 ? -std::int64_t(height) : height))
        return std::nullopt;
    s.width = static_cast<std::uint32_t>(width);
    s.topDown = height < 0;
    s.height = static_cast<std::uint32_t>(height < 0 ? -std::int64_t(height) : height);
    // Asked here, before anything is allocated, so that a small file declaring huge sides does not
    // lead to a huge buffer.
    if (!ImgWorkingFits(s.width, s.height)) return std::nullopt;
    s.bits = u16(s.file + 28);
    s.compression = u32(s.file + 30);
    s.dataOffset = u32(s.file + 10);
    if (s.dataOffset > s.size) return std::nullopt;
    if (s.bits == 1 || s.bits == 4 || s.bits == 8) {
        // The colour table follows the information header; none (pixels right behind the
        // header) is no picture of these depths.
        const std::size_t table = 14 + std::size_t{headerSize};
        if (s.dataOffset <= table) return std::nullopt;
        const std::uint32_t used = u32(s.file + 46);
        const std::size_t full = std::size_t{1} << s.bits;
        // A count of 0 in the header means the full table, and so does one above what the depth
        // can address.
        const std::size_t entries = (used && used < full) ? used : full;
        // The table also ends where the pixels begin. An 8-bit file with a 40-byte header and
        // pixels at offset 118 has room for (118 - 54) / 4 = 16 entries, whatever it declares.
        const std::size_t present = std::min<std::size_t>(entries, (s.dataOffset - table) / 4);
        if (present == 0) return std::nullopt;
        s.palette.resize(present);
        for (std::size_t i = 0; i < present; ++i) {
            // Each entry is four bytes, blue, green, red and one that is not used.
            const BYTE* e = s.file + table + 4 * i;
            s.palette[i] = Rgb{e[0], e[1], e[2]};
        }
    }
    return s;
}

// True when the bytes already have the layout newWorking produces, so they can serve as a working
// image unchanged. Bytes after the last row are allowed.
bool isPlain24(const Source& s, std::uint32_t headerSize)
{
    return s.bits == 24 && s.compression == 0 && !s.topDown && headerSize == 40 &&
        s.dataOffset == kImgHeaderBytes &&
        s.size >= kImgHeaderBytes + ImgRowBytes(s.width, 24) * std::uint64_t(s.height);
}

// Lowercases the caller's string in place from the last dot on and returns that part with the dot:
// "Photo.JPG" becomes "Photo.jpg" and yields ".jpg". Without a dot the whole name is lowercased
// and returned, which matches no known extension.
std::string lowerExtension(std::string& name)
{
    const auto dot = name.rfind('.');
    const std::size_t from = dot == std::string::npos ? 0 : dot;
    for (std::size_t i = from; i < name.size(); ++i)
        name[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(name[i])));
    return name.substr(from);
}

// libjpeg reports errors through a jump back into the decoder.
struct JpegError {
    // Has to stay the first member: libjpeg hands back a pointer to this part, and jpegFail casts
    // it to the whole struct.
    jpeg_error_mgr pub;
    std::jmp_buf back;
};

// libjpeg requires that its error_exit does not return. The jump lands in withJpegHeader, whose
// frame must still be active.
[[noreturn]] void jpegFail(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<JpegError*>(info->err)->back, 1);
}

// Replaces the default printing to stderr. Warnings pass silently too, so damaged data that
// libjpeg can carry on with still gives a picture.
void jpegQuiet(j_common_ptr) {}

}   // namespace

// Gives 0 for a block too short to hold a header, so an empty block can be asked as well.
LONG ImgWidth(const ImgBlock& image)
{
    return image.size() >= kImgHeaderBytes ? static_cast<LONG>(u32(image.data() + 18)) : 0;
}

LONG ImgHeight(const ImgBlock& image)
{
    return image.size() >= kImgHeaderBytes ? static_cast<LONG>(u32(image.data() + 22)) : 0;
}

// The Source points into `source`, which therefore has to stay in place until the converter is
// done. A depth without a converter, or a converter that refuses, discards the new image.
std::optional<ImgBlock> ImgExpandTo24(ImgBlock source)
{
    const auto s = readSource(source.data(), source.size());
    if (!s) return std::nullopt;
    if (isPlain24(*s, u32(source.data() + 14))) return source;
    ImgBlock out = newWorking(s->width, s->height, source.data());
    bool ok = false;
    switch (s->bits) {
    case 1: ok = ImgConvert1To24(*s, out); break;
    case 4: ok = ImgConvert4To24(*s, out); break;
    case 8: ok = ImgConvert8To24(*s, out); break;
    case 16: ok = ImgConvert16To24(*s, out); break;
    case 24: ok = ImgConvert24To24(*s, out); break;
    case 32: ok = ImgConvert32To24(*s, out); break;
    default: break;
    }
    if (!ok) return std::nullopt;
    return out;
}

// The limit is checked before the bytes are copied into a block of their own; the caller's data is
// left alone.
std::optional<ImgBlock> ImgLoadMemory(const BYTE* data, std::size_t size)
{
    if (!data || size > kImgMaxFileBytes) return std::nullopt;
    return ImgExpandTo24(ImgBlock(data, data + size));
}

std::optional<ImgBlock> ImgReadFile(const std::string& name)
{
    if (name.empty()) return std::nullopt;
    // Looking at the file first refuses directories, devices and oversized files without reading
    // them.
    struct stat st {};
    if (::stat(name.c_str(), &st) != 0 || !S_ISREG(st.st_mode) ||
        static_cast<std::uint64_t>(st.st_size) > kImgMaxFileBytes)
        return std::nullopt;
    auto bytes = plat::readFileBytes(name);
    // Checked again because the file may have grown between the stat and the read.
    if (!bytes || bytes->size() > kImgMaxFileBytes) return std::nullopt;
    return bytes;
}

// The checks are made on the open descriptor, so they concern the very file that is mapped, even
// if the name is given to another meanwhile. The mapping stays valid after the descriptor is
// closed.
std::optional<ImgMappedFile> ImgMappedFile::map(const std::string& name)
{
    if (name.empty()) return std::nullopt;
    // Not blocking: a named pipe or a device is refused below instead of waited on.
    const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    const BYTE* data = nullptr;
    std::size_t size = 0;
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size >= 0 &&
        static_cast<std::uint64_t>(st.st_size) <= kImgMaxFileBytes;
    // mmap refuses a length of 0, so an empty file succeeds with a null pointer and size 0
    // instead.
    if (ok && st.st_size > 0) {
        size = static_cast<std::size_t>(st.st_size);
        // Every page mapped at once: the reader goes through all of them.
        void* p = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
        ok = p != MAP_FAILED;
        if (ok) data = static_cast<const BYTE*>(p);
    }
    ::close(fd);
    if (!ok) return std::nullopt;
    return ImgMappedFile(data, size);
}

// The source is emptied so that the mapping has one owner; otherwise both destructors would unmap
// the same range.
ImgMappedFile::ImgMappedFile(ImgMappedFile&& other) noexcept : m_data(other.m_data), m_size(other.m_size)
{
    other.m_data = nullptr;
    other.m_size = 0;
}

ImgMappedFile::~ImgMappedFile()
{
    if (m_data) ::munmap(const_cast<BYTE*>(m_data), m_size);
}

// Both readers ask this before calling newWorking, which makes it the bound on what a picture's
// declared sides can allocate.
bool ImgWorkingFits(std::uint64_t width, std::uint64_t height)
{
    return ImgWorkingPixelBytes(width, height) <= kImgMaxFileBytes;
}

// A true answer means that the bytes can be used where they lie, without the copy ImgLoadMemory
// makes.
bool ImgIsPlainWorking(const BYTE* data, std::size_t size)
{
    if (!data || size < kImgHeaderBytes || size > kImgMaxFileBytes) return false;
    const auto s = readSource(data, size);
    return s && isPlain24(*s, u32(data + 14));
}

namespace {

// Runs step on a decoder that has read data's header, in the frame the decoder's errors jump back
// to: whatever step changes lives behind pointers, never in locals with destructors, which a jump
// would skip.
template <class Step>
bool withJpegHeader(const BYTE* data, std::size_t size, Step step)
{
    // Zeroed so that the destroy call after an early error finds null pointers and not garbage.
    jpeg_decompress_struct info{};
    JpegError error{};
    info.err = jpeg_std_error(&error.pub);
    error.pub.error_exit = jpegFail;
    error.pub.output_message = jpegQuiet;
    // Returns 0 when first called and 1 after jpegFail's jump. It must be set before the first
    // libjpeg call that can fail.
    if (setjmp(error.back)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
    jpeg_read_header(&info, TRUE);
    // A step that returns false without a libjpeg error still comes through here, so the decoder
    // is released on that way too.
    const bool done = step(info);
    jpeg_destroy_decompress(&info);
    return done;
}

// `out` and `line` belong to ImgDecodeJpeg's frame, below the one jumped to, so their memory is
// released normally after an error.
bool decodeJpegInto(const BYTE* data, std::size_t size, ImgBlock* const out, std::vector<BYTE>* const line)
{
    return withJpegHeader(data, size, [out, line](jpeg_decompress_struct& info) {
        const bool grey = info.jpeg_color_space == JCS_GRAYSCALE;
        // Colour comes out in the working image's own order, straight into its rows.
        info.out_color_space = grey ? JCS_GRAYSCALE : JCS_EXT_BGR;
        // Computes the output sides and component count ahead of jpeg_start_decompress, so that an
        // unsuitable picture is refused before decoding and allocation.
        jpeg_calc_output_dimensions(&info);
        if (!sideFits(info.output_width) || !sideFits(info.output_height) ||
            !ImgWorkingFits(info.output_width, info.output_height) || info.output_components != (grey ? 1 : 3))
            return false;
        jpeg_start_decompress(&info);
        *out = newWorking(info.output_width, info.output_height, nullptr);
        if (grey) line->resize(info.output_width);
        const std::size_t stride = ImgRowBytes(info.output_width, 24);
        while (info.output_scanline < info.output_height) {
            // JPEG lines arrive from the top, working rows are stored from the bottom: of 100
            // lines the first goes to row 99. This has to be computed before the read, which
            // advances output_scanline.
            const std::size_t y = info.output_height - 1 - info.output_scanline;
            BYTE* dst = out->data() + kImgHeaderBytes + stride * y;
            // A grey line has one byte per pixel and goes through the side buffer, to be tripled
            // below; a colour line is decoded in place.
            JSAMPROW row = grey ? line->data() : dst;
            // Stopping early does not pass as success: jpeg_finish_decompress raises an error when
            // lines are outstanding, and the jump makes the result false.
            if (jpeg_read_scanlines(&info, &row, 1) != 1) break;
            if (!grey) continue;
            const BYTE* src = line->data();
            for (std::size_t x = 0; x < info.output_width; ++x)
                dst[3 * x] = dst[3 * x + 1] = dst[3 * x + 2] = src[x];
        }
        jpeg_finish_decompress(&info);
        return true;
    });
}

// The header alone.
bool readJpegSides(const BYTE* data, std::size_t size, ImgSides* const out)
{
    return withJpegHeader(data, size, [out](jpeg_decompress_struct& info) {
        jpeg_calc_output_dimensions(&info);
        *out = ImgSides{info.output_width, info.output_height, 8u * static_cast<unsigned>(info.num_components)};
        return true;
    });
}

}   // namespace

// Reports what the header declares, without testing the sides against the limit or the pixels for
// presence. ImgDeclaredSides and ImgBeyondSideLimit add those tests.
std::optional<ImgSides> ImgHeaderSides(const BYTE* data, std::size_t size, bool jpeg)
{
    if (!data || size == 0) return std::nullopt;
    ImgSides sides;
    if (jpeg) {
        if (size > kImgMaxFileBytes || !readJpegSides(data, size, &sides)) return std::nullopt;
    } else if (size >= 26 && data[0] == 'B' && data[1] == 'M' && u32(data + 14) == 12) {
        // The old 12-byte header has 16-bit sides at 18 and 20 and the depth at 24, hence the 26
        // bytes asked for.
        sides = ImgSides{u16(data + 18), u16(data + 20), u16(data + 24)};
    } else if (size >= 30 && data[0] == 'B' && data[1] == 'M' && u32(data + 14) >= 40) {
        // The sign gives the row order alone, so it is removed. The width is taken as unsigned,
        // and a negative one shows up as a value above 2^31.
        const auto height = static_cast<std::int32_t>(u32(data + 22));
        sides =
            ImgSides{u32(data + 18), static_cast<std::uint32_t>(height < 0 ? -std::int64_t(height) : height),
                     u16(data + 28)};
    } else {
        return std::nullopt;
    }
    return sides;
}

// Accepts sides within the limit, which does not promise that the picture loads: a 12-byte header
// passes here but is refused by readSource.
std::optional<ImgSides> ImgDeclaredSides(const BYTE* data, std::size_t size, bool jpeg)
{
    if (size > kImgMaxFileBytes) return std::nullopt;
    const std::optional<ImgSides> sides = ImgHeaderSides(data, size, jpeg);
    if (!sides || !sideFits(sides->width) || !sideFits(sides->height)) return std::nullopt;
    return sides;
}

// Tells a complete BMP that is merely too large from bytes whose header declares nonsense.
// Pictures within the limit, and those with a side of 0, give false.
bool ImgBeyondSideLimit(const BYTE* data, std::size_t size)
{
    const std::optional<ImgSides> sides = ImgHeaderSides(data, size, false);
    if (!sides || sides->width == 0 || sides->height == 0 ||
        (sides->width <= std::uint32_t(kImgMaxSide) && sides->height <= std::uint32_t(kImgMaxSide)))
        return false;
    // A whole picture: uncompressed, of a depth BMP knows, with every row it declares present.
    const unsigned bits = sides->bits;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) return false;
    // ImgHeaderSides vouches for 30 bytes, while the compression field ends at 34, so the size is
    // tested before the read. The 12-byte header has no such field.
    if (u32(data + 14) >= 40 && (size < 34 || u32(data + 30) != 0)) return false;
    const std::uint64_t rows = std::uint64_t(ImgRowBytes(sides->width, bits)) * sides->height;
    const std::uint64_t offset = size >= 14 ? u32(data + 10) : size;
    // The offset is compared first so that the subtraction cannot wrap.
    return offset <= size && rows <= size - offset;
}

// Holds the image and the grey line buffer outside the frame that libjpeg errors jump to, so both
// are cleaned up on every way out.
std::optional<ImgBlock> ImgDecodeJpeg(const BYTE* data, std::size_t size)
{
    if (!data || size == 0 || size > kImgMaxFileBytes) return std::nullopt;
    ImgBlock out;
    std::vector<BYTE> line;
    if (!decodeJpegInto(data, size, &out, &line)) return std::nullopt;
    return out;
}

std::optional<ImgBlock> ImgLoadFile(std::string& name)
{
    // The file is opened by the name as given: names are case-sensitive here.
    const std::string given = name;
    // Also changes the caller's `name`, even when loading fails afterwards.
    const std::string ext = lowerExtension(name);
    if (ext != ".jpg" && ext != ".bmp" && ext != ".rle") return std::nullopt;
    auto file = ImgReadFile(given);
    if (!file) return std::nullopt;
    // The extension alone chooses the decoder: a BMP named ".jpg" fails in libjpeg, and ".jpeg" is
    // refused above. ".rle" files go through the ordinary BMP reader.
    if (ext == ".jpg") return ImgDecodeJpeg(file->data(), file->size());
    return ImgExpandTo24(std::move(*file));
}

}   // namespace printerkit
