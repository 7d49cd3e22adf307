// Bitmaps and logos as an application prints them on devsim's RC-80T: the test build of the
// module through oposctl. A printed picture must be what a fresh RC-80T prints for imgraster's
// commands of the same file; a registered bitmap kept as an NV graphic is defined once and found
// again by the next run through the ".nvi" bookkeeping; the logo prints where its escape stands.
#include "posprinter2/tests/family/FamilyModuleFixture.h"
#include "printerkit/image/tests/BmpBuilder.h"
#include "printerkit/image/tests/TonePictures.h"
#include "testing/ModuleInstallation.h"

#include <sys/stat.h>

#include <array>
#include <optional>

using plat::testing::OposctlExit;
using printerkit::testing::Bytes;
using namespace posprinter2_family;

namespace {

using suitetest::blackBox;

// A 1-bit picture with structure in both directions: a frame, a diagonal and bands.
Bytes picture(int width, int height)
{
    const size_t rowBytes = (static_cast<size_t>(width) + 31) / 32 * 4;
    Bytes pixels(rowBytes * height, 0xFF);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (x == 0 || y == 0 || x == width - 1 || y == height - 1 || x == y * width / height ||
                (x / 10 + y / 7) % 5 == 0)
                pixels[static_cast<size_t>(y) * rowBytes + x / 8] &= static_cast<BYTE>(~(0x80 >> (x % 8)));
    return printerkit::testing::bmp(width, height, 1, 0, {0x000000, 0xFFFFFF}, pixels);
}

// The data as BinaryConversion 1 carries it: each byte as two characters '0' + nibble.
std::string nibbles(const Bytes& b)
{
    std::string s;
    for (BYTE v : b) {
        s.push_back(static_cast<char>('0' + (v >> 4)));
        s.push_back(static_cast<char>('0' + (v & 0x0F)));
    }
    return s;
}

// The inside of a black box as a bitmap of its own, turned a quarter to the left when asked.
devsim::Bitmap cut(const devsim::Bitmap& page, const std::array<int, 4>& box, bool turnBack = false)
{
    const int w = box[2] - box[0] + 1, h = box[3] - box[1] + 1;
    devsim::Bitmap b;
    b.width = turnBack ? h : w;
    b.height = turnBack ? w : h;
    b.dots.resize(static_cast<size_t>(b.width) * b.height);
    for (int y = 0; y < b.height; ++y)
        for (int x = 0; x < b.width; ++x) {
            // Printed turned left (258), the picture's top row runs down the page's left edge.
            const int sx = turnBack ? box[0] + y : box[0] + x;
            const int sy = turnBack ? box[1] + (h - 1 - x) : box[1] + y;
            b.dots[static_cast<size_t>(y) * b.width + x] = page.at(sx, sy) != 0;
        }
    return b;
}

long differences(const devsim::Bitmap& a, const devsim::Bitmap& b)
{
    if (a.width != b.width || a.height != b.height) return -1;
    long n = 0;
    for (size_t i = 0; i < a.dots.size(); ++i) n += (a.dots[i] != 0) != (b.dots[i] != 0);
    return n;
}

class BitmapProcess : public FamilyModuleFixture {
protected:
    void SetUp() override
    {
        FamilyModuleFixture::SetUp();
        install();
        temporary = at("tmp");
        ASSERT_EQ(::mkdir(temporary.c_str(), 0700), 0);
        ASSERT_EQ(::mkdir((temporary + "/NV").c_str(), 0700), 0);
        const std::string reg =
            "Windows Registry Editor Version 5.00\r\n\r\n"
            "[HKEY_LOCAL_MACHINE\\SOFTWARE\\OLEforRetail\\ServiceInfo\\TALVO OPOS RXK\\TALVO3.0]\r\n"
            "\"TemporaryDir\"=\"" +
            temporary +
            "\"\r\n\"NVInfo\"=\"NV\"\r\n\r\n"
            "[HKEY_LOCAL_MACHINE\\SOFTWARE\\OLEforRetail\\ServiceOPOS\\POSPrinter\\B46]\r\n"
            "\"OptionBmpNvram\"=dword:00000001\r\n";
        const std::string file = at("bitmaps.reg");
        ASSERT_TRUE(suitetest::importRegistry(file, reg));
        image = picture(200, 120);
        file_ = at("PIC.bmp");
        ASSERT_TRUE(plat::writeFileAtomic(file_, std::string(image.begin(), image.end())));
    }
    // One oposctl run of claim, enable, the calls and release; every call answered rc=0. The
    // output lines come back.
    std::vector<std::string> run(const std::vector<std::string>& calls)
    {
        std::vector<std::string> args = {"POSPrinter", "B46", "claim", "1000", "enable"};
        args.insert(args.end(), calls.begin(), calls.end());
        args.insert(args.end(), {"release", "close"});
        const plat::testing::OposctlRun r = plat::testing::runOposctl(kBin, args, 120000);
        EXPECT_TRUE(plat::testing::endedWith(r, OposctlExit::Success)) << r.text() << commands();
        for (const std::string& l : r.lines)
            if (l.find(" rc=") != std::string::npos) {
                EXPECT_NE(l.find(" rc=0 "), std::string::npos) << l << commands();
            }
        return r.lines;
    }
    std::string commands() { return plat::readFile(at("devsim") + "/commands.log").value_or(""); }
    std::optional<devsim::Bitmap> page(int number)
    {
        auto p = devsim::readPng(at("devsim") + plat::format("/page-%04d.png", number));
        if (p)
            if (const char* dir = std::getenv("POSSUITE_SCREENSHOT_DIR"))
                devsim::writePng(*p, std::string(dir) + plat::format("/posprinter2-bitmap-%d.png", number));
        return p;
    }
    // What a fresh RC-80T prints for imgraster's commands of the picture.
    std::optional<devsim::Bitmap> reference()
    {
        const std::string raster = at("PIC.raster");
        std::string out;
        if (plat::runProcess(kBin + "/imgraster", {"--fast", file_, raster}, 20000, &out) != std::optional<DWORD>(0))
            return std::nullopt;
        const std::optional<std::string> commands = plat::readFile(raster);
        auto printer = devsim::Printer::create("RC80T");
        if (!commands || !printer) return std::nullopt;
        Bytes in{0x1B, '@'};
        in.insert(in.end(), commands->begin(), commands->end());
        in.insert(in.end(), {0x1D, 'V', 0x00});
        printer->receive(in.data(), in.size());
        const auto pages = printer->pages();
        if (printer->unknownCommands() != 0 || pages.size() != 1) return std::nullopt;
        return pages[0].picture;
    }
    // The page's picture against imgraster's, turned back first when it was printed turned.
    void expectPictureOnPage(int number, bool turned)
    {
        const auto printed = page(number);
        const auto wanted = reference();
        ASSERT_TRUE(printed && wanted) << commands();
        const auto got = blackBox(*printed), expected = blackBox(*wanted);
        ASSERT_TRUE(got && expected) << commands();
        EXPECT_EQ(differences(cut(*printed, *got, turned), cut(*wanted, *expected)), 0) << commands();
    }
    static std::string directIO(const std::vector<std::string>& lines)
    {
        for (const auto& l : lines)
            if (l.starts_with("event SODirectIO number=110") || l.starts_with("wait-event event SODirectIO number=110"))
                return l;
        return {};
    }

    std::string temporary, file_;
    Bytes image;
};

// PrintBitmap prints imgraster's picture; in a left turn with the bitmap flag (0x2102) it prints
// turned; PrintMemoryBitmap by BinaryConversion 1 prints the same picture.
TEST_F(BitmapProcess, PrintedPicturesMatchImgraster)
{
    run({"call", "PrintBitmap", "2", "s:" + file_, "-11", "-2", "call", "CutPaper", "90",
         "call", "RotatePrint", "2", "0x2102", "call", "PrintBitmap", "2", "s:" + file_, "-11", "-2",
         "call", "RotatePrint", "2", "1", "call", "CutPaper", "90",
         "set", "BinaryConversion", "1", "call", "PrintMemoryBitmap", "2", "s:" + nibbles(image), "1", "-11", "-2",
         "call", "CutPaper", "90"});
    {
        SCOPED_TRACE("PrintBitmap");
        expectPictureOnPage(1, false);
    }
    {
        SCOPED_TRACE("turned left");
        expectPictureOnPage(2, true);
    }
    {
        SCOPED_TRACE("PrintMemoryBitmap");
        expectPictureOnPage(3, false);
    }
}

// SetBitmap keeps the picture as an NV graphic: defined in the first run (event 110 with data 3
// and the key), printed by ESC|1B; the next run finds it through the ".nvi" file and defines
// nothing.
TEST_F(BitmapProcess, AnNvBitmapIsDefinedOnceAndReusedByTheNextRun)
{
    const std::vector<std::string> calls = {"call", "SetBitmap", "1", "2", "s:" + file_, "-11", "-2",
                                            "call", "PrintNormal", "2", "\\e|1B\\n", "call", "CutPaper", "90",
                                            "wait-event", "30000", "directio", "110"};
    const std::string first = directIO(run(calls));
    const size_t at = first.find("data=3 string=\"");
    ASSERT_NE(at, std::string::npos) << first << commands();
    const std::string key = first.substr(at + 15, first.find('"', at + 15) - at - 15);
    ASSERT_FALSE(key.empty());
    ASSERT_TRUE(plat::fileExists(temporary + "/NV/QV-C46VI.nvi")) << commands();
    expectPictureOnPage(1, false);
    const std::string log = commands();
    const size_t defined = inOrder(log, {"GS ( L", "30 43"}).size();
    EXPECT_EQ(defined, 2u) << log;

    const std::string second = directIO(run(calls));
    EXPECT_NE(second.find("data=3 string=\"" + key + "\""), std::string::npos) << second;
    const std::string again = commands().substr(log.size());
    EXPECT_EQ(again.find("30 43"), std::string::npos) << "defined again:\n" << again;
    expectPictureOnPage(2, false);
}

// Without OptionBmpNvram the picture goes into the download area (event 110 with data 2) and
// ESC|1B prints it from there.
TEST_F(BitmapProcess, ADownloadedBitmapPrintsFromTheDownloadArea)
{
    const std::string reg = "Windows Registry Editor Version 5.00\r\n\r\n"
                            "[HKEY_LOCAL_MACHINE\\SOFTWARE\\OLEforRetail\\ServiceOPOS\\POSPrinter\\B46]\r\n"
                            "\"OptionBmpNvram\"=dword:00000000\r\n";
    ASSERT_TRUE(suitetest::importRegistry(at("download.reg"), reg));
    const std::string event = directIO(run({"call", "SetBitmap", "1", "2", "s:" + file_, "-11", "-2", "call",
                                            "PrintNormal", "2", "\\e|1B\\n", "call", "CutPaper", "90",
                                            "wait-event", "30000", "directio", "110"}));
    EXPECT_NE(event.find("data=2 string=\"\""), std::string::npos) << event << commands();
    EXPECT_FALSE(plat::fileExists(temporary + "/NV/QV-C46VI.nvi"));
    expectPictureOnPage(1, false);
}

// OptionBitmapGradation 1 and OptionBitmapPrintingType 1: a colour picture goes through the tone
// library beside the module and prints its dither dot for dot.
TEST_F(BitmapProcess, AColourPictureIsDitheredByTheToneLibrary)
{
    const std::string reg = "Windows Registry Editor Version 5.00\r\n\r\n"
                            "[HKEY_LOCAL_MACHINE\\SOFTWARE\\OLEforRetail\\ServiceOPOS\\POSPrinter\\B46]\r\n"
                            "\"OptionBitmapGradation\"=dword:00000001\r\n"
                            "\"OptionBitmapPrintingType\"=dword:00000001\r\n";
    ASSERT_TRUE(suitetest::importRegistry(at("tone.reg"), reg));
    const int width = 576, height = 400;
    const Bytes colour = printerkit::testing::colourPicture(width, height);
    const std::string file = at("COLOUR.bmp");
    ASSERT_TRUE(plat::writeFileAtomic(file, std::string(colour.begin(), colour.end())));
    run({"call", "PrintBitmap", "2", "s:" + file, "-11", "-1", "call", "CutPaper", "90"});
    const auto printed = page(1);
    ASSERT_TRUE(printed) << commands();
    const auto box = blackBox(*printed);
    ASSERT_TRUE(box) << commands();
    ASSERT_EQ((*box)[2] - (*box)[0] + 1, width) << commands();
    ASSERT_EQ((*box)[3] - (*box)[1] + 1, height);
    const std::vector<BYTE> want = printerkit::testing::toneDots(colour, width, height);
    long wrong = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            wrong += (printed->at((*box)[0] + x, (*box)[1] + y) != 0) != want[size_t(y) * width + x];
    EXPECT_EQ(wrong, 0);
}

// SetLogo keeps the top logo; ESC|tL prints it before the line that asks for it.
TEST_F(BitmapProcess, TheLogoPrintsWhereItsEscapeStands)
{
    run({"call", "SetLogo", "1", "s:THE LOGO\\n", "call", "PrintNormal", "2", "\\e|tLAFTER\\n", "call",
         "CutPaper", "90"});
    const auto first = page(1);
    ASSERT_TRUE(first) << commands();
    const int logo = pageRowOf(*first, devsim::renderTextLine("THE LOGO"));
    const int after = pageRowOf(*first, devsim::renderTextLine("AFTER"));
    ASSERT_GE(logo, 0) << commands();
    EXPECT_GT(after, logo) << commands();
}

}   // namespace
