// A bitmap printed as an application prints it on the QV-C47II: the production module, oposctl
// calling PrintBitmap, devsim storing the raster planes in its print buffer and printing them.
// The page must hold what devsim prints for imgraster's output of the same picture at the speed
// resolution (the station's letter quality is off): centred, turned by a half turn at the right
// edge, turned a quarter in a sideways block; and, with multi-tone printing on, the tone
// library's ordered dither of a colour picture.
#include "printerkit/image/ImgLoad.h"
#include "printerkit/image/tests/BmpBuilder.h"
#include "printerkit/image/tests/TonePictures.h"
#include "posprinter/tests/DevsimInstallation.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <functional>
#include <optional>
#include <sstream>

namespace {

using suitetest::blackBox;

using namespace posprinter::testing;
using namespace printerkit::testing;

// A 4-bit picture with structure in both directions: bands of grey levels across (starting at
// level `phase`), a diagonal.
Bytes picture(int width, int height, unsigned phase = 0)
{
    std::vector<std::uint32_t> palette(16);
    for (std::uint32_t i = 0; i < 16; ++i) palette[i] = (255 * i / 15) * 0x010101;
    const size_t rowBytes = (static_cast<size_t>(width) * 4 + 31) / 32 * 4;
    Bytes pixels(rowBytes * height, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            unsigned v = (x * 16 / width + y / 5 + phase) % 16;
            if (x == y % width) v = 0;
            BYTE* row = pixels.data() + static_cast<size_t>(y) * rowBytes;
            row[x / 2] = static_cast<BYTE>(row[x / 2] | (v << (x % 2 ? 0 : 4)));
        }
    return printerkit::testing::bmp(width, height, 4, 0, palette, pixels);
}

class QvC47IIBitmap : public posprinter::testing::DevsimInstallation {
public:
    QvC47IIBitmap() : DevsimInstallation("QV-C47II") {}

    // What a fresh QV-C47II prints for these command bytes, at the left margin.
    static std::optional<devsim::Bitmap> reference(const std::string& commands)
    {
        auto printer = devsim::Printer::create("QV-C47II");
        if (!printer) return std::nullopt;
        Bytes in{0x1B, '@'};
        in.insert(in.end(), commands.begin(), commands.end());
        in.insert(in.end(), {0x1D, 'V', 0x00});
        printer->receive(in.data(), in.size());
        const auto pages = printer->pages();
        if (printer->unknownCommands() != 0 || pages.size() != 1) return std::nullopt;
        return pages[0].picture;
    }
    // imgraster's commands for a picture file.
    std::optional<std::string> imgraster(const std::string& file)
    {
        const std::string raster = file + ".raster";
        std::string out;
        if (plat::runProcess(kBin + "/imgraster", {"--fast", file, raster}, 20000, &out) !=
            std::optional<DWORD>(0))
            return std::nullopt;
        return plat::readFile(raster);
    }
};

// The picture inside a black box, as a bitmap of its own.
devsim::Bitmap cut(const devsim::Bitmap& page, const std::array<int, 4>& box)
{
    devsim::Bitmap b;
    b.width = box[2] - box[0] + 1;
    b.height = box[3] - box[1] + 1;
    b.dots.resize(static_cast<size_t>(b.width) * b.height);
    for (int y = 0; y < b.height; ++y)
        for (int x = 0; x < b.width; ++x)
            b.dots[static_cast<size_t>(y) * b.width + x] = page.at(box[0] + x, box[1] + y) != 0;
    return b;
}

// A picture turned: (x, y) of the result is the source pixel `from` names.
devsim::Bitmap turned(const devsim::Bitmap& b, bool quarter,
                      const std::function<std::pair<int, int>(int, int)>& from)
{
    devsim::Bitmap t;
    t.width = quarter ? b.height : b.width;
    t.height = quarter ? b.width : b.height;
    t.dots.resize(static_cast<size_t>(t.width) * t.height);
    for (int y = 0; y < t.height; ++y)
        for (int x = 0; x < t.width; ++x) {
            const auto [sx, sy] = from(x, y);
            t.dots[static_cast<size_t>(y) * t.width + x] = b.at(sx, sy) != 0;
        }
    return t;
}

long differences(const devsim::Bitmap& a, const devsim::Bitmap& b)
{
    if (a.width != b.width || a.height != b.height) return -1;
    long n = 0;
    for (size_t i = 0; i < a.dots.size(); ++i) n += (a.dots[i] != 0) != (b.dots[i] != 0);
    return n;
}

// 700 rows go as three raster-graphics blocks of at most 256 rows, each stored into the print
// buffer (GS 8 L 0x70) and printed (GS 8 L 0x02); centred, the page equals imgraster's picture.
TEST_F(QvC47IIBitmap, PrintBitmapPrintsTheRasterGraphicsCentred)
{
    Install(kModule, {{"C47II", "QV-C47II"}}, 1);
    const Bytes image = picture(250, 700);
    const std::string file = at("PIC.bmp");
    ASSERT_TRUE(plat::writeFileAtomic(file, std::string(image.begin(), image.end())));

    const size_t mark = printer->commandLog().size();
    std::vector<std::string> lines;
    ASSERT_TRUE(oposctl({"POSPrinter", "C47II", "claim", "1000", "enable", "call", "PrintBitmap", "2",
                         "s:" + file, "-11", "-2", "call", "CutPaper", "90", "release", "close"},
                        lines));
    size_t calls = 0;
    for (const auto& l : lines)
        if (l.starts_with("call ")) {
            ++calls;
            EXPECT_NE(l.find("rc=0"), std::string::npos) << l;
        }
    EXPECT_EQ(calls, 2u) << joined(lines);
    const auto log = printer->commandLog();
    size_t stored = 0, printed = 0;
    bool inPicture = false;
    for (size_t i = mark; i < log.size(); ++i) {
        const std::string& l = log[i];
        // From the first plane to the cut, devsim knows every command.
        inPicture = (inPicture || l.starts_with("GS 8 L")) && !l.starts_with("GS V");
        if (inPicture) {
            EXPECT_FALSE(l.starts_with("--")) << l;
        }
        if (!l.starts_with("GS 8 L")) continue;
        stored += l.find(" 30 70 30 ") != std::string::npos;
        printed += l.ends_with(" 30 02");
    }
    EXPECT_EQ(stored, 3u) << joined(log);
    EXPECT_EQ(printed, 3u) << joined(log);
    const auto pages = printer->pages();
    ASSERT_EQ(pages.size(), 1u) << joined(log);

    // imgraster's commands for the same picture, printed by a fresh QV-C47II at the left margin.
    const std::string raster = at("PIC.raster");
    std::string out;
    ASSERT_EQ(plat::runProcess(kBin + "/imgraster", {"--fast", file, raster}, 20000, &out),
              std::optional<DWORD>(0))
        << out;
    const std::optional<std::string> commands = plat::readFile(raster);
    ASSERT_TRUE(commands);
    auto reference = devsim::Printer::create("QV-C47II");
    ASSERT_TRUE(reference);
    Bytes in{0x1B, '@'};
    in.insert(in.end(), commands->begin(), commands->end());
    in.insert(in.end(), {0x1D, 'V', 0x00});
    reference->receive(in.data(), in.size());
    EXPECT_EQ(reference->unknownCommands(), 0u);
    const auto wanted = reference->pages();
    ASSERT_EQ(wanted.size(), 1u);

    const devsim::Bitmap& page = pages[0].picture;
    const devsim::Bitmap& want = wanted[0].picture;
    const auto got = blackBox(page), expected = blackBox(want);
    ASSERT_TRUE(got && expected);
    const int width = (*got)[2] - (*got)[0] + 1, height = (*got)[3] - (*got)[1] + 1;
    ASSERT_EQ(width, (*expected)[2] - (*expected)[0] + 1);
    ASSERT_EQ(height, (*expected)[3] - (*expected)[1] + 1);
    // Centred: at the speed resolution each of the picture's dots is two printer dots, and devsim
    // centres a plane's whole bytes, 32 bytes a row of 250 dots.
    const int left = (*got)[0] - (*expected)[0];
    EXPECT_EQ(width, 500);
    EXPECT_EQ(left, (page.width - 2 * 32 * 8) / 2)
        << "printed from " << (*got)[0] << " to " << (*got)[2] << " on " << page.width;
    long wrong = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            wrong += (page.at((*got)[0] + x, (*got)[1] + y) != 0) !=
                (want.at((*expected)[0] + x, (*expected)[1] + y) != 0);
    EXPECT_EQ(wrong, 0);
}

// The pixels of a page printed at two dots a pixel.
devsim::Bitmap pixelsOf(const devsim::Bitmap& dots)
{
    devsim::Bitmap p;
    p.width = dots.width / 2;
    p.height = dots.height / 2;
    p.dots.resize(static_cast<size_t>(p.width) * p.height);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            p.dots[static_cast<size_t>(y) * p.width + x] = dots.at(2 * x, 2 * y);
    return p;
}

// The bytes of a picture's raster blocks (rows packed, 256 rows a block) that the real-time guard
// would change: a 0x10 before 0x04, 0x05 or 0x14.
int guardedBytes(const devsim::Bitmap& pixels)
{
    const size_t rowBytes = (static_cast<size_t>(pixels.width) + 7) / 8;
    int changed = 0;
    for (int top = 0; top < pixels.height; top += 256) {
        std::vector<BYTE> block(rowBytes * std::min(256, pixels.height - top), 0);
        for (size_t y = 0; y < block.size() / rowBytes; ++y)
            for (int x = 0; x < pixels.width; ++x)
                if (pixels.at(x, top + static_cast<int>(y)))
                    block[y * rowBytes + x / 8] |= BYTE(0x80 >> (x % 8));
        for (size_t i = 0; i + 1 < block.size(); ++i)
            changed +=
                block[i] == 0x10 && (block[i + 1] == 0x04 || block[i + 1] == 0x05 || block[i + 1] == 0x14);
    }
    return changed;
}

// The same picture upright, after RotatePrint 2 0x2103 (a half turn, right-justified as the turn
// mirrors the left alignment) and, a shorter one, after RotatePrint 2 0x2101 (a quarter turn to the
// right in a sideways block, which devsim draws in page mode) and in a page printed bottom to top:
// each page imgraster's picture turned. The pictures are such that the real-time guard changes none of their bands, upright or
// turned, so the turns must match dot for dot.
TEST_F(QvC47IIBitmap, RotatedBitmapsPrintThePictureTurned)
{
    Install(kModule, {{"C47II", "QV-C47II"}}, 1);
    const Bytes image = picture(250, 700, 2), shortImage = picture(250, 200);
    const std::string file = at("PIC.bmp"), shortFile = at("SHORT.bmp");
    ASSERT_TRUE(plat::writeFileAtomic(file, std::string(image.begin(), image.end())));
    ASSERT_TRUE(plat::writeFileAtomic(shortFile, std::string(shortImage.begin(), shortImage.end())));
    std::vector<std::string> lines;
    // The session's words; s:PIC and s:SHORT name the two files.
    std::vector<std::string> args;
    std::istringstream words(
        "POSPrinter C47II claim 1000 enable "
        "call PrintBitmap 2 s:PIC -11 -1 call CutPaper 90 "
        "call RotatePrint 2 0x2103 call PrintBitmap 2 s:PIC -11 -1 call RotatePrint 2 1 call CutPaper 90 "
        "call RotatePrint 2 0x2101 call PrintBitmap 2 s:SHORT -11 -1 call RotatePrint 2 1 call CutPaper 90 "
        "set MapMode 1 set PageModeStation 2 call PageModePrint 1 set PageModePrintArea 0,0,576,600 "
        "set PageModePrintDirection 2 call PrintBitmap 2 s:SHORT -11 -1 call PageModePrint 2 call "
        "PageModePrint 4 "
        "call CutPaper 90 release close");
    for (std::string word; words >> word;)
        args.push_back(word == "s:PIC" ? "s:" + file : word == "s:SHORT" ? "s:" + shortFile : word);
    ASSERT_TRUE(oposctl(args, lines));
    for (const auto& l : lines)
        if (l.starts_with("call ")) {
            EXPECT_NE(l.find("rc=0"), std::string::npos) << l;
        }
    const auto log = printer->commandLog();
    const auto firstPlane =
        std::find_if(log.begin(), log.end(), [](const std::string& l) { return l.starts_with("GS 8 L"); });
    EXPECT_EQ(std::count_if(firstPlane, log.end(), [](const std::string& l) { return l.starts_with("--"); }),
              0)
        << "devsim knows every command from the first plane on: " << joined(log);
    const auto pages = printer->pages();
    ASSERT_EQ(pages.size(), 4u) << joined(log);

    auto upright = [&](const std::string& path) {
        const std::optional<std::string> commands = imgraster(path);
        EXPECT_TRUE(commands);
        const std::optional<devsim::Bitmap> want = commands ? reference(*commands) : std::nullopt;
        EXPECT_TRUE(want);
        const auto box = want ? blackBox(*want) : std::nullopt;
        EXPECT_TRUE(box);
        return box ? cut(*want, *box) : devsim::Bitmap{};
    };
    const devsim::Bitmap tall = upright(file), low = upright(shortFile);
    const int w = tall.width, h = tall.height, lowWidth = low.width, lowHeight = low.height;
    struct Row {
        int line;   // the rotations' pictures
        size_t page;
        devsim::Bitmap expected;
    };
    const Row rows[] = {
        {__LINE__, 0, tall},
        {__LINE__, 1,
         turned(tall, false,
                [&](int x, int y) {
                    return std::pair{w - 1 - x, h - 1 - y};
                })},
        // Right 90, as the printer prints top to bottom: (x, y) of the result is (y, h - 1 - x).
        {__LINE__, 2,
         turned(low, true,
                [&](int x, int y) {
                    return std::pair{y, lowHeight - 1 - x};
                })},
        // A page printed bottom to top: the picture turned left, (x, y) of the result is (w - 1 - y, x).
        {__LINE__, 3,
         turned(low, true,
                [&](int x, int y) {
                    return std::pair{lowWidth - 1 - y, x};
                })},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(guardedBytes(pixelsOf(r.expected)), 0)
            << "the picture meets the guard, row at line " << r.line;
        const devsim::Bitmap& page = pages[r.page].picture;
        if (const char* dir = std::getenv("POSSUITE_SCREENSHOT_DIR"))
            devsim::writePng(page, std::string(dir) + "/bitmap-rotated-" + std::to_string(r.page) + ".png");
        const auto box = blackBox(page);
        ASSERT_TRUE(box) << "row at line " << r.line;
        const devsim::Bitmap got = cut(page, *box);
        EXPECT_EQ(got.width, r.expected.width) << "row at line " << r.line;
        EXPECT_EQ(got.height, r.expected.height) << "row at line " << r.line;
        EXPECT_EQ(differences(got, r.expected), 0) << "row at line " << r.line;
    }
    // The half turn stands at the right: its box ends within the padding of its last byte.
    const auto half = blackBox(pages[1].picture);
    EXPECT_GE((*half)[2], pages[1].picture.width - 1 - 2 * 8) << (*half)[0] << ".." << (*half)[2];
}

// OptionBitmapGradation 1 and OptionBitmapPrintingType 1: PrintBitmap of a colour picture goes
// through the tone library beside the module and prints its dither dot for dot, a block of 256
// rows at a time; a 1-bit picture is refused.
TEST_F(QvC47IIBitmap, MultiTonePrintingPrintsTheToneLibrarysDither)
{
    Install(kModule, {{"C47II", "QV-C47II"}}, 1);
    const std::string options = at("tone.reg");
    ASSERT_TRUE(suitetest::importRegistry(
        options,
        "Windows Registry Editor Version 5.00\r\n\r\n"
        "[HKEY_LOCAL_MACHINE\\SOFTWARE\\OLEforRetail\\ServiceOPOS\\POSPrinter\\C47II]\r\n"
        "\"OptionBitmapGradation\"=dword:00000001\r\n"
        "\"OptionBitmapPrintingType\"=dword:00000001\r\n\r\n"));
    const int width = 576, height = 400;
    const Bytes image = colourPicture(width, height);
    const std::string file = at("COLOUR.bmp"), mono = at("MONO.bmp");
    ASSERT_TRUE(plat::writeFileAtomic(file, std::string(image.begin(), image.end())));
    const Bytes monoImage = picture(64, 64);
    ASSERT_TRUE(plat::writeFileAtomic(mono, std::string(monoImage.begin(), monoImage.end())));

    const size_t mark = printer->commandLog().size();
    std::vector<std::string> lines;
    ASSERT_TRUE(
        oposctl({"POSPrinter", "C47II", "claim",    "1000", "enable",      "call", "PrintBitmap", "2",
                 "s:" + mono,  "-11",   "-1",       "call", "PrintBitmap", "2",    "s:" + file,   "-11",
                 "-1",         "call",  "CutPaper", "90",   "release",     "close"},
                lines, OposctlExit::StepFailed));
    std::vector<std::string> calls;
    for (const auto& l : lines)
        if (l.starts_with("call ")) calls.push_back(l);
    ASSERT_EQ(calls.size(), 3u) << joined(lines);
    EXPECT_NE(calls[0].find("rc=114 (OPOS_E_EXTENDED) ext=207 (OPOS_EPTR_BADFORMAT)"), std::string::npos)
        << calls[0];
    EXPECT_NE(calls[1].find("rc=0"), std::string::npos) << calls[1];
    const auto log = printer->commandLog();
    size_t stored = 0, printed = 0;
    bool inPicture = false;
    for (size_t i = mark; i < log.size(); ++i) {
        // From the first plane to the cut, devsim knows every command.
        inPicture = (inPicture || log[i].starts_with("GS 8 L")) && !log[i].starts_with("GS V");
        if (inPicture) {
            EXPECT_FALSE(log[i].starts_with("--")) << log[i];
        }
        if (!log[i].starts_with("GS 8 L")) continue;
        stored += log[i].find(" 30 70 30 ") != std::string::npos;
        printed += log[i].ends_with(" 30 02");
    }
    EXPECT_EQ(stored, 2u) << "400 rows in blocks of 256: " << joined(log);
    EXPECT_EQ(printed, 2u);
    const auto pages = printer->pages();
    ASSERT_EQ(pages.size(), 1u) << joined(log);
    const devsim::Bitmap& page = pages[0].picture;
    if (const char* dir = std::getenv("POSSUITE_SCREENSHOT_DIR"))
        devsim::writePng(page, std::string(dir) + "/bitmap-multi-tone.png");
    const auto box = blackBox(page);
    ASSERT_TRUE(box);
    EXPECT_EQ((*box)[0], 0) << "left-aligned, one dot a pixel";
    ASSERT_EQ((*box)[2] - (*box)[0] + 1, width);
    ASSERT_EQ((*box)[3] - (*box)[1] + 1, height);
    const std::vector<BYTE> want = toneDots(image, width, height);
    long wrong = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            wrong += (page.at(x, (*box)[1] + y) != 0) != want[size_t(y) * width + x];
    EXPECT_EQ(wrong, 0);
}

// The pictures PrintBitmap takes from a file and the answers for those it does not, as oposctl
// shows them: uncompressed BMPs of 16 and 32 bits converted and printed; 24 bits and run-length
// refused as a bad format; a missing file 109; a whole picture taller than the converter takes
// 114 with "too big".
TEST_F(QvC47IIBitmap, PrintBitmapAnswersByThePicturesKind)
{
    Install(kModule, {{"C47II", "QV-C47II"}}, 1);
    Bytes grey32(printerkit::ImgRowBytes(120, 32) * 40), grey16(printerkit::ImgRowBytes(120, 16) * 40);
    for (size_t i = 0; i < grey32.size(); ++i) grey32[i] = static_cast<BYTE>(i * 5);
    for (size_t i = 0; i < grey16.size(); ++i) grey16[i] = static_cast<BYTE>(i * 7);
    Bytes tall(printerkit::ImgRowBytes(576, 1) * 60000, 0x0F);
    struct Row {
        const char* name;
        Bytes picture;   // empty: no file
        const char* answer;
    } rows[] = {
        {"32.bmp", printerkit::testing::bmp(120, 40, 32, 0, {}, grey32), "rc=0 ext=0"},
        {"16.bmp", printerkit::testing::bmp(120, 40, 16, 0, {}, grey16), "rc=0 ext=0"},
        {"24.bmp", printerkit::testing::bmp(120, 40, 24, 0, {}, Bytes(printerkit::ImgRowBytes(120, 24) * 40, 0x80)),
         "rc=114 (OPOS_E_EXTENDED) ext=207"},
        {"rle.bmp", printerkit::testing::bmp(120, 40, 8, 1, {0x000000, 0xFFFFFF}, {120, 1, 0, 1}),
         "rc=114 (OPOS_E_EXTENDED) ext=207"},
        {"missing.bmp", {}, "rc=109 (OPOS_E_NOEXIST) ext=0"},
        {"tall.bmp", printerkit::testing::bmp(576, 60000, 1, 0, {0x000000, 0xFFFFFF}, tall),
         "rc=114 (OPOS_E_EXTENDED) ext=206"},
    };
    for (const Row& r : rows) {
        const std::string file = at(r.name);
        if (!r.picture.empty()) {
            ASSERT_TRUE(plat::writeFileAtomic(file, std::string(r.picture.begin(), r.picture.end())));
        }
        std::vector<std::string> lines;
        const bool printed = std::string(r.answer).starts_with("rc=0");
        ASSERT_TRUE(oposctl({"POSPrinter", "C47II", "claim", "1000", "enable", "call", "PrintBitmap", "2",
                             "s:" + file, "-11", "-1", "release", "close"},
                            lines, printed ? OposctlExit::Success : OposctlExit::StepFailed))
            << r.name << ": " << joined(lines);
        const auto call = std::find_if(lines.begin(), lines.end(),
                                       [](const std::string& l) { return l.starts_with("call PrintBitmap"); });
        ASSERT_NE(call, lines.end()) << r.name << ": " << joined(lines);
        EXPECT_TRUE(call->starts_with(std::string("call PrintBitmap ") + r.answer)) << r.name << ": " << *call;
    }
}

// A copy of the module in a folder of its own: without the tone library beside it, or with one
// that the group may write, a multi-tone PrintBitmap fails with 111 and sends no picture.
TEST_F(QvC47IIBitmap, MultiTonePrintingNeedsASafeToneLibraryBesideTheModule)
{
    const int width = 64, height = 32;
    const Bytes image = colourPicture(width, height);
    const std::string file = at("COLOUR.bmp");
    ASSERT_TRUE(plat::writeFileAtomic(file, std::string(image.begin(), image.end())));
    struct Row {
        int line;   // the converter's loading rule
        const char* folder;
        int libraryMode;   // 0: no library beside the module
    };
    const Row rows[] = {
        {__LINE__, "alone", 0},
        {__LINE__, "writable", 0664},
    };
    for (const Row& r : rows) {
        const std::string folder = at(r.folder);
        const std::string module = folder + "/PrinterServiceA.so";
        ASSERT_TRUE(outtest::copyFile(kModule, module, 0755)) << "row at line " << r.line;
        if (r.libraryMode) {
            const std::string library = folder + "/RasterToneLib.so";
            ASSERT_TRUE(outtest::copyFile(kBin + "/RasterToneLib.so", library, 0755));
            ASSERT_EQ(::chmod(library.c_str(), static_cast<mode_t>(r.libraryMode)), 0);
        }
        Install(module, {{"C47II", "QV-C47II"}}, 1);
        const std::string options = at("tone.reg");
        ASSERT_TRUE(suitetest::importRegistry(
            options,
            "Windows Registry Editor Version 5.00\r\n\r\n"
            "[HKEY_LOCAL_MACHINE\\SOFTWARE\\OLEforRetail\\ServiceOPOS\\POSPrinter\\C47II]\r\n"
            "\"OptionBitmapGradation\"=dword:00000001\r\n"
            "\"OptionBitmapPrintingType\"=dword:00000001\r\n\r\n"));
        const size_t mark = printer->commandLog().size();
        std::vector<std::string> lines;
        ASSERT_TRUE(oposctl({"POSPrinter", "C47II", "claim", "1000", "enable", "call", "PrintBitmap", "2",
                             "s:" + file, "-11", "-1", "release", "close"},
                            lines, OposctlExit::StepFailed))
            << "row at line " << r.line;
        const auto call = std::find_if(lines.begin(), lines.end(), [](const std::string& l) {
            return l.starts_with("call PrintBitmap");
        });
        ASSERT_NE(call, lines.end()) << "row at line " << r.line << ": " << joined(lines);
        EXPECT_NE(call->find("rc=111"), std::string::npos) << "row at line " << r.line << ": " << *call;
        const auto log = printer->commandLog();
        EXPECT_EQ(std::count_if(log.begin() + static_cast<long>(mark), log.end(),
                                [](const std::string& l) { return l.starts_with("GS 8 L"); }),
                  0)
            << "row at line " << r.line;
    }
}

}   // namespace
