// Registered bitmaps kept in the QV-C47II as an application keeps them: the production module,
// oposctl calling SetBitmap and printing the bitmap through the print-data escape, devsim keeping
// the NV graphic (across runs, not across a new printer) or the downloaded bit image. The NV
// bookkeeping lives in the kit's TemporaryDir/NVInfo folder.
#include "printerkit/bitmap/CPtrBmpNV.h"
#include "printerkit/image/tests/BmpBuilder.h"
#include "printerkit/factories/CPtrNVInfo.h"
#include "posprinter/tests/DevsimInstallation.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <optional>

namespace {

using suitetest::blackBox;

using namespace posprinter::testing;
using printerkit::testing::Bytes;

// A 1-bit picture of 200 x 100 with a frame and a diagonal: its black box is the whole picture.
Bytes logo()
{
    constexpr int w = 200, h = 100;
    const size_t rowBytes = (w + 31) / 32 * 4;
    Bytes pixels(rowBytes * h, 0xFF);
    auto black = [&](int x, int y) {
        pixels[static_cast<size_t>(y) * rowBytes + static_cast<size_t>(x / 8)] &=
            static_cast<BYTE>(~(0x80 >> (x % 8)));
    };
    for (int x = 0; x < w; ++x) black(x, 0), black(x, h - 1), black(x, x * h / w);
    for (int y = 0; y < h; ++y) black(0, y), black(w - 1, y);
    return printerkit::testing::bmp(w, h, 1, 0, {0x000000, 0xFFFFFF}, pixels);
}

class StoredBitmaps : public posprinter::testing::DevsimInstallation {
public:
    StoredBitmaps() : DevsimInstallation("QV-C47II") {}

protected:
    // The device with OptionBmpNvram (and a sharing table), the kit key with its NV folder.
    void InstallWith(bool nv, const std::string& sharing = "")
    {
        Install(kModule, {{"C47II", "QV-C47II"}}, 1);
        temporary = at("tmp");
        ASSERT_EQ(::mkdir(temporary.c_str(), 0700), 0);
        ASSERT_EQ(::mkdir((temporary + "/NV").c_str(), 0700), 0);
        std::string reg =
            "Windows Registry Editor Version 5.00\r\n\r\n"
            "[HKEY_LOCAL_MACHINE\\SOFTWARE\\OLEforRetail\\ServiceInfo\\TALVO OPOS RXK\\TALVO3.0]\r\n"
            "\"TemporaryDir\"=\"" +
            temporary +
            "\"\r\n\"NVInfo\"=\"NV\"\r\n\r\n"
            "[HKEY_LOCAL_MACHINE\\SOFTWARE\\OLEforRetail\\ServiceOPOS\\POSPrinter\\C47II]\r\n";
        if (nv) reg += "\"OptionBmpNvram\"=dword:00000001\r\n";
        if (!sharing.empty()) reg += "\"RelationKeycodeBitmapNumber\"=\"" + sharing + "\"\r\n";
        const std::string file = at("stored.reg");
        ASSERT_TRUE(suitetest::importRegistry(file, reg));
        const Bytes image = logo();
        picture = at("LOGO.bmp");
        ASSERT_TRUE(plat::writeFileAtomic(picture, std::string(image.begin(), image.end())));
    }
    // One application run: the bitmap registered as number 1, printed through the escape, cut.
    // The text of the SetBitmap event, which comes on its own time: the run waits for it.
    std::string Run()
    {
        std::vector<std::string> lines;
        EXPECT_TRUE(oposctl({"POSPrinter", "C47II",     "claim",    "1000",        "enable",
                             "call",       "SetBitmap", "1",        "2",           "s:" + picture,
                             "-11",        "-2",        "call",     "PrintNormal", "2",
                             "\\e|1B\\n",  "call",      "CutPaper", "90",          "wait-event",
                             "30000",      "directio",  "110",      "release",     "close"},
                            lines));
        std::string event;
        for (const auto& l : lines) {
            if (l.starts_with("call ")) {
                EXPECT_NE(l.find("rc=0"), std::string::npos) << joined(lines);
            }
            if (l.starts_with("event SODirectIO number=110")) event = l;
        }
        return event;
    }
    // The NV bookkeeping file's records.
    std::vector<posprinter::NvImageRecord> Records()
    {
        const std::optional<std::string> bytes = plat::readFile(temporary + "/NV/QV-C47II.nvi");
        if (!bytes) return {};
        return posprinter::ParseNvi(*bytes).records;
    }
    // The last page is the picture, centred, at `scale` times the graphic's size.
    void ExpectCentredLogo(int graphicWidth, int graphicHeight, int scale)
    {
        const auto pages = printer->pages();
        ASSERT_FALSE(pages.empty());
        const devsim::Bitmap& page = pages.back().picture;
        const auto box = blackBox(page);
        ASSERT_TRUE(box);
        const int width = (*box)[2] - (*box)[0] + 1, height = (*box)[3] - (*box)[1] + 1;
        EXPECT_EQ(width, scale * graphicWidth);
        EXPECT_EQ(height, scale * graphicHeight);
        // Centred in whole bytes of the graphic.
        EXPECT_LE(std::abs((*box)[0] - (page.width - 1 - (*box)[2])), 8 * scale);
    }
    size_t logHas(const std::string& what, size_t from = 0) const
    {
        const auto log = printer->commandLog();
        return static_cast<size_t>(
            std::count_if(log.begin() + static_cast<std::ptrdiff_t>(std::min(from, log.size())), log.end(),
                          [&](const std::string& l) { return l.find(what) != std::string::npos; }));
    }

    std::string temporary, picture;
};

TEST_F(StoredBitmaps, AnNvImageIsDefinedOnceAndReusedByTheNextRun)
{
    InstallWith(true);
    const std::string event = Run();
    ASSERT_NE(event.find("data=3 string=\""), std::string::npos) << event;
    const auto records = Records();
    ASSERT_EQ(records.size(), 1u);
    const posprinter::NvImageRecord& r = records[0];
    EXPECT_EQ(event, "event SODirectIO number=110 data=3 string=\"" + std::to_string(r.key) + "\"");
    char code[8];
    std::snprintf(code, sizeof code, "%02X %02X", 32 + r.key / 94, 32 + r.key % 94);
    // The raster definition deletes its key first.
    EXPECT_EQ(logHas(std::string("deleted ") + code), 1u) << joined(printer->commandLog());
    EXPECT_EQ(logHas(std::string("NV graphics: defined ") + code), 1u);
    EXPECT_EQ(logHas("GS ( L 06 00 30 45 "), 1u) << joined(printer->commandLog());   // one print of the key
    EXPECT_EQ(printer->nvGraphicsKeys().size(), 1u);
    ExpectCentredLogo(200, 100, 2);

    // The next run finds the picture in the bookkeeping: the same key, nothing defined. Forty
    // graphics of another program below its key make the claim's key list come in two blocks, the
    // second after an ACK; the key must be found in them.
    devsim::Bitmap small;
    small.width = small.height = 8;
    small.dots.assign(64, 1);
    for (std::uint8_t kc2 = 0x20, defined = 0; defined < 40; ++kc2)
        if (0x20 != 32 + r.key / 94 || kc2 != 32 + r.key % 94) {
            ASSERT_TRUE(printer->defineNvGraphic(0x20, kc2, small));
            ++defined;
        }
    const size_t mark = printer->commandLog().size(), pages = printer->pages().size();
    EXPECT_EQ(Run(), event);
    const auto log = printer->commandLog();
    const auto request =
        std::find_if(log.begin() + static_cast<std::ptrdiff_t>(mark), log.end(),
                     [](const std::string& l) { return l.starts_with("GS ( L 04 00 30 40 4B 43"); });
    ASSERT_NE(request, log.end());
    const auto cancel = std::find(request, log.end(), "CAN");
    EXPECT_EQ(std::count(request, cancel, "ACK"), 1);
    EXPECT_EQ(logHas("NV graphics: defined", mark), 0u) << joined(printer->commandLog());
    EXPECT_EQ(logHas("GS ( L 06 00 30 45 ", mark), 1u);
    ASSERT_EQ(printer->pages().size(), pages + 1);
    ExpectCentredLogo(200, 100, 2);
    EXPECT_EQ(Records().size(), 1u);
}

// A new printer lacks the graphic: the claim's key-list query drops the record and SetBitmap defines
// the picture again.
TEST_F(StoredBitmaps, APrinterWithoutTheGraphicGetsItDefinedAgain)
{
    InstallWith(true);
    Run();
    ASSERT_EQ(Records().size(), 1u);
    server.reset();
    printer = devsim::Printer::create("QV-C47II");
    ASSERT_TRUE(printer);
    server = devsim::TcpServer::start(*printer, "127.0.0.1", 0);
    ASSERT_TRUE(server);
    // The same device on the new printer's port.
    ASSERT_EQ(plat::regSetString(HKEY_LOCAL_MACHINE,
                                 u"SOFTWARE\\OLEforRetail\\ServiceOPOS\\POSPrinter\\C47II", u"Port",
                                 plat::toUtf16(plat::format("TCP:127.0.0.1:%d", server->port()))),
              ERROR_SUCCESS);
    const std::string event = Run();
    EXPECT_NE(event.find("data=3"), std::string::npos) << event;
    EXPECT_EQ(logHas("NV graphics: defined"), 1u);
    EXPECT_EQ(printer->nvGraphicsKeys().size(), 1u);
    EXPECT_EQ(Records().size(), 1u);
}

// Without NV images the picture lives in the download area as the bit image (GS *, printed by GS /).
TEST_F(StoredBitmaps, WithoutNvImagesTheBitImageIsDownloaded)
{
    InstallWith(false);
    EXPECT_EQ(Run(), "event SODirectIO number=110 data=2 string=\"\"");
    EXPECT_EQ(logHas("GS *"), 1u);
    EXPECT_EQ(logHas("GS /"), 1u);
    EXPECT_EQ(logHas("NV graphics: defined"), 0u);
    EXPECT_TRUE(Records().empty());
    ExpectCentredLogo(200, 100, 2);
}

// The download area is emptied by a restart: after a restart while the device is enabled (asked
// for by the application's raw DLE DC4 restart request) the recovery sends the bit image again,
// and the escape printed afterwards still prints it.
TEST_F(StoredBitmaps, TheBitImageIsSentAgainAfterARestartWhileEnabled)
{
    InstallWith(false);
    const std::string restart = posprinter::testing::nibbles(std::string("\x10\x14\x14\x00\x00\x01\x08", 7));
    const size_t mark = printer->commandLog().size();
    const plat::testing::OposctlRun run = plat::testing::runOposctl(kBin,
                                                                    {"POSPrinter",
                                                                     "C47II",
                                                                     "claim",
                                                                     "1000",
                                                                     "set",
                                                                     "PowerNotify",
                                                                     "1",
                                                                     "enable",
                                                                     "call",
                                                                     "SetBitmap",
                                                                     "1",
                                                                     "2",
                                                                     "s:" + picture,
                                                                     "-11",
                                                                     "-2",
                                                                     "set",
                                                                     "BinaryConversion",
                                                                     "1",
                                                                     "call",
                                                                     "DirectIO",
                                                                     "100",
                                                                     "@0",
                                                                     "@s:" + restart,
                                                                     "set",
                                                                     "BinaryConversion",
                                                                     "0",
                                                                     "wait-events",
                                                                     "9000",
                                                                     "call",
                                                                     "PrintNormal",
                                                                     "2",
                                                                     "\\e|1B\\n",
                                                                     "call",
                                                                     "CutPaper",
                                                                     "90",
                                                                     "release",
                                                                     "close"},
                                                                    60000);
    const std::vector<std::string>& lines = run.lines;
    // The restart takes the printer away before it can confirm the raw data: that call may fail,
    // and then it is the only action that did.
    bool rawDataFailed = false;
    for (const auto& l : lines) {
        if (l.starts_with("call DirectIO")) {
            rawDataFailed = l.find(" rc=0 ") == std::string::npos;
        } else if (l.starts_with("call ")) {
            EXPECT_NE(l.find("rc=0"), std::string::npos) << joined(lines);
        }
    }
    EXPECT_TRUE(
        plat::testing::endedWith(run, rawDataFailed ? OposctlExit::StepFailed : OposctlExit::Success));
    const auto log = printer->commandLog();
    size_t restarted = 0, downloads = 0, lastDownload = 0, prints = 0, print = 0;
    for (size_t i = mark; i < log.size(); ++i) {
        if (log[i].starts_with("DLE DC4 14")) restarted = i;
        if (log[i].starts_with("GS *")) ++downloads, lastDownload = i;
        if (log[i].starts_with("GS /")) ++prints, print = i;
    }
    ASSERT_GT(restarted, 0u) << joined(log);
    EXPECT_EQ(downloads, 2u) << joined(log);
    EXPECT_GT(lastDownload, restarted) << "sent again after the restart\n" << joined(log);
    EXPECT_EQ(prints, 1u) << joined(log);
    EXPECT_GT(print, lastDownload) << joined(log);
    ExpectCentredLogo(200, 100, 2);
}

// A number of the sharing table prints the graphic another program stored under its key codes;
// nothing is defined.
TEST_F(StoredBitmaps, ASharedNumberPrintsTheGraphicStoredByAnotherProgram)
{
    InstallWith(true, "1:32:33:100:200");
    devsim::Bitmap other;
    other.width = 64;
    other.height = 40;
    other.dots.assign(64 * 40, 1);
    ASSERT_TRUE(printer->defineNvGraphic(32, 33, other));
    const size_t mark = printer->commandLog().size();
    EXPECT_EQ(Run(), "event SODirectIO number=110 data=3 string=\"1\"");
    EXPECT_EQ(logHas("NV graphics: defined", mark), 0u);
    EXPECT_EQ(logHas(" 30 45 20 21 ", mark), 1u);
    EXPECT_TRUE(Records().empty());
    ExpectCentredLogo(64, 40, 2);
}

}   // namespace
