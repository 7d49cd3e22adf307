/*
 * Gets a ZIP archive of fonts out of a larger model file, unpacks it through a library loaded at
 * run time, and writes pictures as BMP files. cutOutFontArchive() finds the archive behind a
 * marker and copies it to a file of its own, whose path unpackFonts() can then be given. The two
 * writeBmp() functions are independent of that: the one taking whole planes wraps them in a row
 * source and calls the other. Return values differ: the archive cutter gives 0 for success,
 * writeBmp() gives 1.
 */
#include "journalviewer/FontFiles.h"

#include "outside/UnZip/UnZip.h"
#include "platform/base/Module.h"
#include "platform/base/Path.h"
#include "platform/base/Trace.h"

#include <cstring>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace journalviewer {

namespace {

constexpr char kMarker[] = "D\0S\0C\0_\0P\0D\0A\0T\0A\0";   // "DSC_PDATA" in UTF-16LE
// Nine characters of two bytes each; sizeof kMarker would be 19, as it counts the literal's own
// terminator.
constexpr size_t kMarkerSize = 18;
// The fixed parts of the ZIP records; names, extra fields and comments of variable length follow
// them.
constexpr size_t kLocalHeader = 30, kDirectoryEntry = 46, kEndRecord = 22;
constexpr const char* kUnZipName = "UnZip.so";

// Neither reader checks bounds: the caller must have made sure that the bytes at the offset exist.
std::uint32_t le16(const std::vector<std::uint8_t>& b, size_t at) { return b[at] | (b[at + 1] << 8); }
std::uint32_t le32(const std::vector<std::uint8_t>& b, size_t at)
{
    // The top byte is cast before the shift, as it would otherwise be shifted into the sign bit of
    // an int.
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

// The BMP headers, as written.
#pragma pack(push, 1)
struct BmpHeaders {
    char magic[2];                   //  0: "BM"
    std::uint32_t fileSize;          //  2
    std::uint16_t reserved1;         //  6
    std::uint16_t reserved2;         //  8
    std::uint32_t bitsOffset;        // 10
    std::uint32_t infoSize;          // 14: 40
    std::int32_t width;              // 18
    std::int32_t height;             // 22: positive, bottom row first
    std::uint16_t planes;            // 26: 1
    std::uint16_t bitCount;          // 28
    std::uint32_t compression;       // 30: 0
    std::uint32_t imageSize;         // 34
    std::int32_t xPelsPerMeter;      // 38: 3780
    std::int32_t yPelsPerMeter;      // 42: 3780
    std::uint32_t colorsUsed;        // 46: 0
    std::uint32_t colorsImportant;   // 50: 0
};
#pragma pack(pop)
// The struct goes to the file just as it lies in memory, which needs a little-endian host and no
// padding. Without the packing, fileSize would move from offset 2 to 4 and shift the fields after
// it.
static_assert(sizeof(BmpHeaders) == 54);
static_assert(offsetof(BmpHeaders, bitsOffset) == 10);
static_assert(offsetof(BmpHeaders, imageSize) == 34);

constexpr std::int32_t kPelsPerMeter = 3780;

// Bytes of pixels in one row before padding, rounded up to whole bytes: 5 pixels take 3 bytes at 4
// bits, 9 pixels take 2 bytes at 1 bit. Other depths give 0.
size_t dataBytes(int width, int bpp)
{
    size_t w = static_cast<size_t>(width);
    switch (bpp) {
    case 24: return 3 * w;
    case 8: return w;
    case 4: return (w + 1) / 2;
    case 1: return (w + 7) / 8;
    }
    return 0;
}

}   // namespace

// Creates or empties the file and returns a stream the caller has to close, or null. A symbolic
// link as the last part of the path makes the open fail.
std::FILE* createDataFile(const std::string& path)
{
    constexpr mode_t kDataFileMode = 0644;
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, kDataFileMode);
    if (fd < 0) return nullptr;
    // The mode given to open() is cut by the umask and ignored for an existing file, so it is set
    // again here. Once fdopen() succeeds the stream owns the descriptor; until then it must be
    // closed by hand.
    std::FILE* file = ::fchmod(fd, kDataFileMode) == 0 ? ::fdopen(fd, "wb") : nullptr;
    if (!file) ::close(fd);
    return file;
}

int cutOutFontArchive(const std::string& modelFile, const std::string& archivePath)
{
    auto bytes = plat::readFile(modelFile);
    if (!bytes) {
        plat::tracef("font archive: %s unreadable", modelFile.c_str());
        return 1;
    }
    std::vector<std::uint8_t> b(bytes->begin(), bytes->end());
    if (b.size() < kMarkerSize + 3) return 1;
    size_t start = 0;
    bool found = false;
    // The first marker directly followed by "PK" wins; a marker without it is passed over.
    for (size_t i = 0; i + 21 <= b.size() && !found; ++i) {
        if (std::memcmp(b.data() + i, kMarker, kMarkerSize) == 0 && b[i + kMarkerSize] == 'P' &&
            b[i + kMarkerSize + 1] == 'K') {
            start = i + kMarkerSize;
            found = true;
        }
    }
    if (!found) return 1;
    // Comparing with the space left, after at is known to be within the buffer, avoids a sum that
    // could wrap.
    auto fits = [&](size_t at, size_t n) { return at <= b.size() && n <= b.size() - at; };
    if (!fits(start, kLocalHeader)) return 1;
    // The end is found by walking the records, which holds for an archive of a single entry. With
    // start 1000, an 8-byte name, no extra fields or comments and 500 compressed bytes, the
    // directory is at 1000 + 30 + 8 + 500 = 1538, the end record at 1538 + 46 + 8 = 1592, and the
    // end at 1614.
    size_t directory = start + kLocalHeader + le16(b, start + 26) + le16(b, start + 28) + le32(b, start + 18);
    if (!fits(directory, kDirectoryEntry)) return 1;
    size_t record = directory + kDirectoryEntry + le16(b, directory + 28) + le16(b, directory + 30) +
        le16(b, directory + 32);
    if (!fits(record, kEndRecord)) return 1;
    size_t end = record + kEndRecord + le16(b, record + 20);
    if (end > b.size()) return 1;
    plat::tracef("font archive: bytes %zu to %zu (%zu)", start, end, end - start);
    std::FILE* out = createDataFile(archivePath);
    if (!out) return 1;
    bool ok = std::fwrite(b.data() + start, 1, end - start, out) == end - start;
    // fclose() stands first so that it runs even after a failed write; it also reports errors that
    // show only on flushing. A partial file is removed below.
    ok = std::fclose(out) == 0 && ok;
    if (!ok) {
        plat::removeFile(archivePath);
        return 1;
    }
    return 0;
}

namespace {
// The library's printed text is dropped, but its full length is reported back.
int printLength(const char*, unsigned long length) { return static_cast<int>(length); }
int replaceYes(const char*) { return 1; }
int passwordYes(char*, int, const char*, const char*) { return 1; }
std::uint64_t noMessage(const char*, std::uint64_t) { return 0; }
}   // namespace

// Returns -1 when the library cannot be loaded or used, otherwise the library's own result
// unchanged.
int unpackFonts(const std::string& programFolder, const std::string& archivePath, const std::string& folder,
                int flag)
{
    HMODULE lib = plat::loadModule(plat::joinPath(programFolder, kUnZipName));
    if (!lib) return -1;
    auto version = plat::symbol<UzpVersion_t>(lib, "UzpVersion");
    auto unzip = plat::symbol<Wiz_SingleEntryUnzip_t>(lib, "Wiz_SingleEntryUnzip");
    const UzpVersionRecord* v = version ? version() : nullptr;
    bool usable = unzip && v && v->unzip.major >= 6;
    // apiMinimum is read only if the library's record is long enough to hold it. A minimum of up
    // to 6.0.0 is accepted, 6.0.1 is refused.
    if (usable && v->length >= sizeof(UzpVersionRecord)) {
        const auto& api = v->apiMinimum;
        usable = api.major < 6 || (api.major == 6 && api.minor == 0 && api.patchLevel == 0);
    }
    if (!usable) {
        FreeLibrary(lib);
        return -1;
    }
    UzpOptions options{};
    options.structVersion = kUzpOptionsVersion;
    options.promptToOverwrite = 1;
    options.quiet = 0;
    options.verboseListing = flag == 0 ? 1 : 0;
    options.restoreDirectories = 1;
    options.overwriteAll = 1;
    // Both pointers borrow the caller's strings, which outlive the call below.
    options.archive = archivePath.c_str();
    options.folder = folder.c_str();
    UzpCallbacks callbacks{};
    callbacks.structLength = sizeof callbacks;
    callbacks.print = printLength;
    callbacks.replace = replaceYes;
    callbacks.password = passwordYes;
    callbacks.message = noMessage;
    int result = unzip(0, nullptr, 0, nullptr, &options, &callbacks);
    FreeLibrary(lib);
    return result;
}

// Writes at the stream's current position and leaves the stream open, also on failure, when part
// of the picture may already be written. Rows are asked for one at a time from the bottom up, and
// each is used before the next is requested.
int writeBmp(std::FILE* file, int width, int height, int bpp, const BmpRowSource& rows)
{
    if ((bpp != 24 && bpp != 8 && bpp != 4 && bpp != 1) || width < 0 || height < 0) return 0;
    size_t data = dataBytes(width, bpp);
    // BMP rows are padded to a multiple of four bytes: 5 pixels at 24 bits are 15 bytes and 1 of
    // fill.
    size_t fill = data % 4 ? 4 - data % 4 : 0;
    size_t rowBytes = data + fill;
    std::uint32_t paletteBytes = bpp == 8 ? 256 * 4 : bpp == 4 ? 16 * 4 : bpp == 1 ? 2 * 4 : 0;
    std::uint64_t image = static_cast<std::uint64_t>(rowBytes) * static_cast<std::uint64_t>(height);
    // The sum is made in 64 bits, so a picture too large for the header's 32-bit sizes is refused
    // before anything is written.
    if (image + 54 + paletteBytes > 0xFFFFFFFFull) return 0;

    BmpHeaders h{};
    h.magic[0] = 'B';
    h.magic[1] = 'M';
    h.fileSize = static_cast<std::uint32_t>(54 + paletteBytes + image);
    h.bitsOffset = 54 + paletteBytes;
    h.infoSize = 40;
    h.width = width;
    h.height = height;
    h.planes = 1;
    h.bitCount = static_cast<std::uint16_t>(bpp);
    h.imageSize = static_cast<std::uint32_t>(image);
    h.xPelsPerMeter = h.yPelsPerMeter = kPelsPerMeter;
    bool ok = std::fwrite(&h, sizeof h, 1, file) == 1;

    std::vector<std::uint8_t> palette(paletteBytes);
    int entries = static_cast<int>(paletteBytes / 4);
    for (int i = 0; i < entries; ++i) {
        // An even grey ramp: 4-bit entry 11 is 17 * 11 = 187, and entry 15 is 255. The fourth byte
        // of each entry stays 0.
        std::uint8_t g = bpp == 8 ? static_cast<std::uint8_t>(i)
            : bpp == 4            ? static_cast<std::uint8_t>(17 * i)
                                  : (i ? 255 : 0);
        palette[4 * i] = palette[4 * i + 1] = palette[4 * i + 2] = g;
    }
    if (paletteBytes) ok = ok && std::fwrite(palette.data(), 1, palette.size(), file) == palette.size();

    std::vector<std::uint8_t> line(rowBytes);
    for (int y = height - 1; y >= 0 && ok; --y) {
        BmpRow r = rows(y);
        std::uint8_t* out = line.data();
        const auto w = static_cast<size_t>(width);
        switch (bpp) {
        case 24:
            // This compares the pointers, not the pixels: grey is recognised only when one plane
            // is passed three times.
            if (r.plane1 == r.plane2 && r.plane2 == r.plane3) {   // a grey picture
                for (size_t x = 0; x < w; ++x, out += 3) out[0] = out[1] = out[2] = r.plane1[x];
                break;
            }
            for (size_t x = 0; x < w; ++x, out += 3) {
                // BMP stores blue, green, red, so plane1 is the red one.
                out[0] = r.plane3[x];
                out[1] = r.plane2[x];
                out[2] = r.plane1[x];
            }
            break;
        // The depths of 8 bits and less take their grey from plane2 alone.
        case 8: std::memcpy(out, r.plane2, w); break;
        case 4:
            // The pixels are ORed in, so the previous row has to be cleared first.
            std::fill(line.begin(), line.end(), 0);
            // Dividing by 17 undoes the palette's ramp, rounding down: 200 becomes entry 11, shown
            // as 187. The left pixel of a pair goes into the high four bits.
            for (size_t x = 0; x < w; ++x)
                out[x / 2] |= static_cast<std::uint8_t>((r.plane2[x] / 17) << (x % 2 ? 0 : 4));
            break;
        case 1:
            std::fill(line.begin(), line.end(), 0);
            // Greys from 128 up become white. The leftmost pixel is the highest bit: x = 10 sets
            // 0x20 in byte 1.
            for (size_t x = 0; x < w; ++x)
                if (r.plane2[x] >= 128) out[x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
            break;
        }
        ok = std::fwrite(line.data(), 1, line.size(), file) == line.size();
    }
    return ok ? 1 : 0;
}

// The planes hold width bytes per row without padding, top row first. A null plane stays null in
// every row, which suits the depths that do not read it.
int writeBmp(std::FILE* file, const std::uint8_t* p1, const std::uint8_t* p2, const std::uint8_t* p3,
             int width, int height, int bpp)
{
    // A negative width counts as 0 here only for the offsets; the original value is passed on and
    // refused there.
    size_t w = static_cast<size_t>(width < 0 ? 0 : width);
    return writeBmp(file, width, height, bpp, [&](int y) {
        size_t at = w * static_cast<size_t>(y);
        return BmpRow{p1 ? p1 + at : nullptr, p2 ? p2 + at : nullptr, p3 ? p3 + at : nullptr};
    });
}

}   // namespace journalviewer
