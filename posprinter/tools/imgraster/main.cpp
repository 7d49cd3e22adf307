// imgraster [--width DOTS] [--halftone N] [--brightness N] [--fast] IN OUT
//
// Converts one picture (BMP of any depth, or JPEG) as the printer service prints a bitmap on the
// QV-C47II receipt station with one black ink, and writes the printer's raster commands to OUT:
// blocks of at most the station's raster rows, each behind its raster-image command. A --width
// wider than the station's line is refused; a picture printed as it is (no --width) is not
// measured against the paper, so a wider one converts too.
//
// Exit codes: 0 converted; 1 a file that cannot be read or written, or bytes that are no picture;
// 2 a command line outside its ranges (kNumbers), a --width wider than the printer's line, or a
// picture beyond a limit (its file or working-image bytes, the scaled pixels, the station's raster
// block, a depth that scaling alone cannot print), said with the range or limit. OUT is written
// only after the whole conversion succeeded.
#include "printerkit/devcore/CPtrBaseProperty.h"
#include "platform/opos/OposConstants.h"
#include "printerkit/image/ImgRaster.h"
#include "printerkit/parts/CPtrCommonRcmd.h"
#include "printerkit/parts/PtrCommandIds.h"
#include "posprinter/models/compact/c472/CPtrC472StReceiptProperty.h"
#include "printerkit/station/StationIds.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace posprinter;

// The command builder asks the receipt station's values through the property store's face.
class StationValues : public CPtrBaseProperty {
public:
    explicit StationValues(CPtrStCommonProperty& station) : m_station(station) {}
    LONG ReadRegistrySettings(const std::u16string&) override { return 0; }
    LONG GetPropertyNumber(LONG id, LONG station, LONG) override
    {
        LONG value = 0;
        if (station == 0) m_station.GetPropertyNumber(id, &value, 1, 1);
        return value;
    }
    std::u16string GetPropertyString(LONG, LONG, LONG) override { return {}; }
    void SetPropertyNumber(LONG, LONG, LONG, LONG) override {}
    void SetPropertyString(LONG, const std::u16string&, LONG, LONG) override {}
    void ReplaceMultiByteCodePage(LONG) override {}
    void RefreshStationValues() override {}
    LONG ReloadCustomValues(const std::u16string&) override { return 0; }
    std::u16string GetDeviceName() override { return u"QV-C47II"; }
    LONG IsInternationalSetAvailable(LONG) override { return 0; }
    LONG HasBarcodeStation() override { return 0; }
    LONG IsExtendedFontCharacterSet(LONG, LONG) override { return 0; }
    LONG MapExtendedFontCharacterSet(LONG, LONG) override { return 0; }
    LONG QueryStationExtendedFonts(LONG) override { return 0; }
    LONG GetSoundPatternLength(LONG) override { return 0; }
    void ApplyExtendedFontCharacterSet() override {}
    LONG RejectUnsupported(LONG, LONG* extended) override
    {
        *extended = 0;
        return 106;
    }
    void SetUnicodeFunction(LONG) override {}
    LONG GetUnicodeFunction() override { return 0; }
    LONG GetPortServiceInstalled() override { return 0; }

private:
    CPtrStCommonProperty& m_station;
};

constexpr int kExitUnreadable = 1;
constexpr int kExitRefused = 2;

// The numeric switches, their ranges and what their values mean.
struct NumberArgument {
    const char* name;
    LONG low, high;
    const char* meaning;
    LONG ImgRasterSettings::*field;
};
const NumberArgument kNumbers[] = {
    {"--width", 1, kImgMaxSide, "the printed width in dots (default: as the picture is)",
     &ImgRasterSettings::requestedWidth},
    {"--halftone", 0, 3,
     "0 ordered dither (default), 1 error diffusion, 2 grey levels, 3 scaling only (BMP of 1, 4 or 8 bits)",
     &ImgRasterSettings::halftone},
    {"--brightness", 1, 5, "the conversion's brightness (default 3)", &ImgRasterSettings::brightness},
};

void printUsage(std::FILE* to)
{
    std::fprintf(to, "usage: imgraster [--width DOTS] [--halftone N] [--brightness N] [--fast] IN OUT\n");
    for (const NumberArgument& n : kNumbers)
        std::fprintf(to, "  %-13s %ld to %ld: %s\n", n.name, static_cast<long>(n.low),
                     static_cast<long>(n.high), n.meaning);
    std::fprintf(to, "  %-13s the printer's speed resolution instead of its quality one\n", "--fast");
    std::fprintf(to, "  %-13s this text\n", "--help");
}

int usage()
{
    printUsage(stderr);
    return kExitRefused;
}

int outOfRange(const NumberArgument& n, const char* given)
{
    std::fprintf(stderr, "imgraster: %s %s is out of range %ld to %ld: %s\n", n.name, given,
                 static_cast<long>(n.low), static_cast<long>(n.high), n.meaning);
    return kExitRefused;
}

int tooLarge(const std::string& in, const char* what, std::uint64_t bytes)
{
    std::fprintf(stderr, "imgraster: %s: %s %llu bytes; the converter takes at most %llu bytes (%llu MiB)\n",
                 in.c_str(), what, static_cast<unsigned long long>(bytes),
                 static_cast<unsigned long long>(kImgMaxFileBytes),
                 static_cast<unsigned long long>(kImgMaxFileBytes >> 20));
    return kExitRefused;
}

void shortenedFile(int)
{
    static constexpr char kText[] = "imgraster: the picture file was shortened while it was read\n";
    (void)!::write(STDERR_FILENO, kText, sizeof kText - 1);
    ::_exit(1);
}

void installShortenedFileHandler()
{
    struct sigaction action {};
    action.sa_handler = shortenedFile;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGBUS, &action, nullptr);
}

bool number(const char* text, long* out)
{
    char* end = nullptr;
    *out = std::strtol(text, &end, 10);
    return end && *end == '\0' && end != text;
}

}   // namespace

int main(int argc, char** argv)
{
    ImgRasterSettings settings;
    bool fast = false;
    std::string in, out;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const NumberArgument* numeric = nullptr;
        for (const NumberArgument& n : kNumbers)
            if (a == n.name) numeric = &n;
        if (numeric) {
            const char* given = i + 1 < argc ? argv[++i] : "(none)";
            long v = 0;
            if (!number(given, &v) || v < numeric->low || v > numeric->high)
                return outOfRange(*numeric, given);
            settings.*numeric->field = static_cast<LONG>(v);
        } else if (a == "--fast") {
            fast = true;
        } else if (a == "--help" || a == "-h") {
            printUsage(stdout);
            return 0;
        } else if (!a.empty() && a[0] == '-') {
            return usage();
        } else if (in.empty()) {
            in = a;
        } else if (out.empty()) {
            out = a;
        } else {
            return usage();
        }
    }
    if (in.empty() || out.empty()) return usage();

    CPtrC472StReceiptProperty station(0);
    station.Initialise(u"");
    auto value = [&](LONG id) {
        LONG v = 0;
        station.GetPropertyNumber(id, &v, 1, 1);
        return v;
    };
    // The printed width is the printer's to hold: dots beyond its line would not be printed.
    if (const LONG line = value(stid::LineWidth); settings.requestedWidth > line) {
        std::fprintf(stderr, "imgraster: --width %ld is wider than the QV-C47II receipt station's line of %ld dots\n",
                     static_cast<long>(settings.requestedWidth), static_cast<long>(line));
        return kExitRefused;
    }
    // Raster images take the resolutions of the methods other than the line method.
    settings.dx = value(stid::DpiX);
    settings.dy = value(stid::DpiY);
    settings.rx = value(fast ? stid::DBmpSpeedDpiX : stid::DBmpQualityDpiX);
    settings.ry = value(fast ? stid::DBmpSpeedDpiY : stid::DBmpQualityDpiY);
    settings.rowsPerBlock = value(stid::BmpRasterY);

    // The picture is read where the file cache holds it. Should another process shorten the file
    // while it is read, the missing pages raise SIGBUS: that ends the run with a message.
    installShortenedFileHandler();
    struct stat st {};
    if (::stat(in.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
        static_cast<std::uint64_t>(st.st_size) > kImgMaxFileBytes)
        return tooLarge(in, "the file is", static_cast<std::uint64_t>(st.st_size));
    auto bytes = ImgMappedFile::map(in);
    if (!bytes) {
        std::fprintf(stderr, "imgraster: cannot read %s\n", in.c_str());
        return kExitUnreadable;
    }
    std::string ext = in.substr(in.rfind('.') == std::string::npos ? in.size() : in.rfind('.'));
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const bool jpeg = ext == ".jpg" || ext == ".jpeg";
    // Pictures the converter would refuse for their size or depth are named here with the limit,
    // not taken for bytes that are no picture.
    if (const auto declared = ImgHeaderSides(bytes->data(), bytes->size(), jpeg);
        declared && (declared->width > std::uint32_t(kImgMaxSide) || declared->height > std::uint32_t(kImgMaxSide))) {
        std::fprintf(stderr, "imgraster: %s: %u x %u pixels; the converter takes at most %ld pixels a side\n",
                     in.c_str(), declared->width, declared->height, static_cast<long>(kImgMaxSide));
        return kExitRefused;
    }
    if (const auto sides = ImgDeclaredSides(bytes->data(), bytes->size(), jpeg)) {
        if (settings.halftone == 3 && (jpeg || (sides->bits != 1 && sides->bits != 4 && sides->bits != 8))) {
            std::fprintf(stderr,
                         "imgraster: --halftone 3 (scaling only) takes BMP pictures of 1, 4 or 8 bits per "
                         "pixel; %s is %s of %u bits\n",
                         in.c_str(), jpeg ? "a JPEG picture" : "a picture", sides->bits);
            return kExitRefused;
        }
        if (!ImgPrintsAsItIs(bytes->data(), bytes->size(), jpeg, settings) &&
            !ImgWorkingFits(sides->width, sides->height)) {
            const std::string what = std::to_string(sides->width) + " x " + std::to_string(sides->height) +
                " pixels need a working image of";
            return tooLarge(in, what.c_str(),
                            kImgHeaderBytes + ImgWorkingPixelBytes(sides->width, sides->height));
        }
    }
    LONG extended = 0;
    auto result = ImgToRaster(bytes->data(), bytes->size(), jpeg, settings, &extended);
    if (!result && extended == plat::opos::OPOS_EPTR_TOOBIG) {
        std::fprintf(stderr,
                     "imgraster: %s: scaled, the picture passes the limit of %ld pixels; "
                     "a smaller --width keeps it within\n",
                     in.c_str(), static_cast<long>(kImgMaxPrintPixels));
        return kExitRefused;
    }
    if (!result) {
        std::fprintf(stderr, "imgraster: %s: not a picture this converter takes (%ld)\n", in.c_str(),
                     static_cast<long>(extended));
        return kExitUnreadable;
    }

    StationValues values(station);
    CPtrBaseProperty* valuesPtr = &values;
    CPtrCommonRcmd rcmd(&valuesPtr);
    // The commands are gathered first, so that a refused block leaves no file behind.
    std::string commands;
    const LONG bytesPerRow = (result->widthDots + 7) / 8;
    for (const CStringEx& block : result->blocks) {
        const LONG rows = bytesPerRow ? static_cast<LONG>(block.size()) / bytesPerRow : 0;
        const CStringEx head =
            rcmd.GetCommand(printerkit::cmd::RasterBitImage, 0, fast ? 0 : 1, result->widthDots, rows);
        if (head.empty()) {
            std::fprintf(
                stderr,
                "imgraster: %s: a raster block of %ld x %ld dots; the station takes at most %ld x %ld\n",
                in.c_str(), static_cast<long>(result->widthDots), static_cast<long>(rows),
                static_cast<long>(value(stid::BmpRasterX)), static_cast<long>(value(stid::BmpRasterY)));
            return kExitRefused;
        }
        commands.append(reinterpret_cast<const char*>(head.data()), head.size());
        commands.append(reinterpret_cast<const char*>(block.data()), block.size());
    }
    // A new file is 0644 whatever the umask lets through; OUT may also be a printer's device.
    const int fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    bool written = fd >= 0;
    for (std::size_t at = 0; written && at < commands.size();) {
        const ssize_t n = ::write(fd, commands.data() + at, commands.size() - at);
        if (n < 0 && errno == EINTR) continue;
        written = n > 0;
        if (written) at += static_cast<std::size_t>(n);
    }
    if (fd >= 0 && ::close(fd) != 0) written = false;
    if (!written) {
        std::fprintf(stderr, "imgraster: cannot write %s\n", out.c_str());
        return kExitUnreadable;
    }
    std::printf("%ld x %ld pixels, printed %ld x %ld dots, %zu blocks\n",
                static_cast<long>(result->size.targetWidth), static_cast<long>(result->size.targetHeight),
                static_cast<long>(result->size.width), static_cast<long>(result->size.height),
                result->blocks.size());
    return 0;
}
