// imgraster [--width DOTS] [--halftone N] [--brightness N] [--fast] IN OUT
//
// Converts one picture (BMP of any depth, or JPEG) as the printer service prints a bitmap on the
// QV-C47II receipt station with one black ink, and writes the printer's raster commands to OUT:
// blocks of at most the station's raster rows, each behind its raster-image command. Any picture
// converts: the line width and position are not checked.
#include "outside/IoCoreA/include/PtrCommonState.h"
#include "posprinter/image/ImgRaster.h"
#include "posprinter/parts/CPtrCommonRcmd.h"
#include "posprinter/station/CPtrC472StReceiptProperty.h"
#include "posprinter/station/StationIds.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <utility>

#include <unistd.h>

namespace {

using namespace posprinter;

// The command builder asks the receipt station's values through the property store's face.
class StationValues : public CPtrBaseProperty {
public:
    // Keeps only a reference, so the station object has to outlive this one; main declares it
    // first for that reason.
    explicit StationValues(CPtrStCommonProperty& station) : m_station(station) {}
    LONG ReadRegistrySettings(const std::u16string&) override { return 0; }
    // Only station number 0 is answered, from m_station; any other number gives 0. The parameter
    // hides nothing of the member: `station` is a number, m_station the object asked.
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

// Returns the exit status, so that main can write `return usage()`. Status 2 means a wrong command
// line, 1 a failure while reading, converting or writing.
int usage()
{
    std::fprintf(stderr, "usage: imgraster [--width DOTS] [--halftone N] [--brightness N] [--fast] IN OUT\n");
    return 2;
}

// Runs as a signal handler, where stdio and normal exit are not allowed: it uses only write and
// _exit, which are async-signal-safe. No destructors run and no buffers are flushed.
void shortenedFile(int)
{
    static constexpr char kText[] = "imgraster: the picture file was shortened while it was read\n";
    (void)!::write(STDERR_FILENO, kText, sizeof kText - 1);
    ::_exit(1);
}

void installShortenedFileHandler()
{
    // The braces zero the flags, and the empty mask blocks no further signals during the handler.
    struct sigaction action {};
    action.sa_handler = shortenedFile;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGBUS, &action, nullptr);
}

// Takes the text only if all of it is a decimal number: "12x" fails because parsing stops at the
// x, and "" fails because end has not moved. *out is written even on failure, so callers must test
// the result first.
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
        long v = 0;
        // An option given as the last argument has no value to take, so it falls through to the
        // '-' test below and ends in usage.
        if ((a == "--width" || a == "--halftone" || a == "--brightness") && i + 1 < argc) {
            // The increment consumes the value here, so a negative one such as `--brightness -20`
            // never reaches the '-' test.
            if (!number(argv[++i], &v)) return usage();
            if (a == "--width") settings.requestedWidth = v;
            if (a == "--halftone") settings.halftone = v;
            if (a == "--brightness") settings.brightness = v;
        } else if (a == "--fast") {
            fast = true;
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

    // The station is initialised before the first value is read from it.
    CPtrC472StReceiptProperty station(0);
    station.Initialise(u"");
    auto value = [&](LONG id) {
        LONG v = 0;
        station.GetPropertyNumber(id, &v, 1, 1);
        return v;
    };
    // Raster images take the resolutions of the methods other than the line method.
    settings.dx = value(0x40000);
    settings.dy = value(0x40001);
    // The same flag selects the mode in GetCommand below. Resolution and mode must change
    // together, or the printer would print the dots at a density other than the one they were
    // scaled for.
    settings.rx = value(fast ? stid::DBmpSpeedDpiX : stid::DBmpQualityDpiX);
    settings.ry = value(fast ? stid::DBmpSpeedDpiY : stid::DBmpQualityDpiY);
    settings.rowsPerBlock = value(stid::BmpRasterY);

    // The picture is read where the file cache holds it. Should another process shorten the file
    // while it is read, the missing pages raise SIGBUS: that ends the run with a message.
    installShortenedFileHandler();
    // The mapping must live as long as ImgToRaster reads from it, and the handler is in place
    // before the first page is touched.
    auto bytes = ImgMappedFile::map(in);
    if (!bytes) {
        std::fprintf(stderr, "imgraster: cannot read %s\n", in.c_str());
        return 1;
    }
    // A name without a dot gives an empty extension and is read as BMP; "logo.JPG" gives ".jpg"
    // after lowering and is read as JPEG.
    std::string ext = in.substr(in.rfind('.') == std::string::npos ? in.size() : in.rfind('.'));
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // bytes above 0x7F can be.
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const bool jpeg = ext == ".jpg" || ext == ".jpeg";
    LONG extended = 0;
    auto result = ImgToRaster(bytes->data(), bytes->size(), jpeg, settings, &extended);
    if (!result) {
        std::fprintf(stderr, "imgraster: %s: %s (%ld)\n", in.c_str(),
                     extended == 206 ? "the scaled picture is too large"
                                     : "not a picture this converter takes",
                     static_cast<long>(extended));
        return 1;
    }

    StationValues values(station);
    // The command builder is given the address of this pointer, so it needs a named variable that
    // lives as long as rcmd.
    CPtrBaseProperty* valuesPtr = &values;
    CPtrCommonRcmd rcmd(&valuesPtr);
    // Opened only after the conversion succeeded, so a picture that is refused leaves an existing
    // OUT untouched.
    std::ofstream file(out, std::ios::binary | std::ios::trunc);
    // Rounds up to whole bytes: 160 dots take 20 bytes, 161 take 21.
    const LONG bytesPerRow = (result->widthDots + 7) / 8;
    for (const CStringEx& block : result->blocks) {
        // Computed for each block because the last one may be shorter: 1600 bytes at 20 per row
        // are 80 rows. A row of 0 bytes gives 0 instead of a division by zero.
        const LONG rows = bytesPerRow ? static_cast<LONG>(block.size()) / bytesPerRow : 0;
        const CStringEx head = rcmd.GetCommand(55, 0, fast ? 0 : 1, result->widthDots, rows);
        if (head.empty()) {
            std::fprintf(stderr, "imgraster: the station takes no raster block of %ld x %ld dots\n",
                         static_cast<long>(result->widthDots), static_cast<long>(rows));
            return 1;
        }
        file.write(reinterpret_cast<const char*>(head.data()), static_cast<std::streamsize>(head.size()));
        file.write(reinterpret_cast<const char*>(block.data()), static_cast<std::streamsize>(block.size()));
    }
    // A stream that failed stays failed, so this one test covers opening, every write and the
    // final flush.
    if (!file.flush()) {
        std::fprintf(stderr, "imgraster: cannot write %s\n", out.c_str());
        return 1;
    }
    std::printf("%ld x %ld pixels, printed %ld x %ld dots, %zu blocks\n",
                static_cast<long>(result->size.targetWidth), static_cast<long>(result->size.targetHeight),
                static_cast<long>(result->size.width), static_cast<long>(result->size.height),
                result->blocks.size());
    return 0;
}
