// The receipt's journal copy as an application that is its printer's electronic journal too sees
// it: the test build of PrinterServiceL.so on the devsim program, driven by the journal-copy driver
// (tests/family/JournalCopyDriver.cpp), which prints a receipt by each road and takes the share's
// store queue after each. Each road's copy is checked against what the printer received for that
// receipt, as devsim's journal keeps it in the files the journal viewer lists.
#include "journalviewer/JournalStore.h"
#include "journalviewer/StartUp.h"
#include "platform/base/Path.h"
#include "platform/base/Process.h"
#include "platform/base/Strings.h"
#include "platform/registry/Registry.h"
#include "platform/testing/Oposctl.h"
#include "testing/DevsimProgram.h"
#include "printerkit/image/tests/BmpBuilder.h"
#include "testing/SuiteTesting.h"
#include "testing/ModuleInstallation.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using suitetest::DevsimProgram;

namespace {

const std::string kBin = POS_BIN_DIR;

// The print totals of a copy as the driver reports them.
struct Totals {
    int characters = 0, linefeeds = 0, lines = 0, barcodes = 0;
    bool operator==(const Totals&) const = default;
};

struct Copy {
    std::string bytes;
    Totals totals;
};

std::string unhex(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i + 1 < text.size(); i += 2)
        out.push_back(static_cast<char>(std::stoi(text.substr(i, 2), nullptr, 16)));
    return out;
}

std::string field(const std::string& line, const std::string& name)
{
    const size_t at = line.find(" " + name + "=");
    if (at == std::string::npos) return {};
    const size_t from = at + name.size() + 2;
    return line.substr(from, line.find(' ', from) - from);
}

// Each road's records, by road.
std::map<std::string, std::vector<Copy>> recordsOf(const std::vector<std::string>& lines)
{
    std::map<std::string, std::vector<Copy>> records;
    for (const std::string& l : lines) {
        if (l.rfind("record ", 0) != 0) continue;
        Copy c;
        c.bytes = unhex(field(l, "bytes"));
        c.totals = {std::stoi(field(l, "characters")), std::stoi(field(l, "linefeeds")), std::stoi(field(l, "lines")),
                    std::stoi(field(l, "barcodes"))};
        records[field(l, "road")].push_back(c);
    }
    return records;
}

// One road's receipt: where its content starts in the copy, what the copy holds after that in
// order, and the print totals the copy carries. A text build counts its characters and line feeds
// and one printed line (a transaction the sum of its texts'); a bitmap or barcode of w x h dots
// counts, on font 0's 12 x 24 cells, h / 24 lines fed and printed and h x w / (24 x 12)
// characters, a barcode with its text below a line higher and one barcode; raw data and NV
// images count nothing.
struct RoadRow {
    const char* road;
    std::string start;
    std::vector<std::string> then;
    Totals totals;
};

const std::string kRaster("\x1D\x76\x30", 3), kNvImage("\x1C\x70\x01", 3), kPageMode("\x1B\x4C", 2);

const RoadRow kRoads[] = {
    /* 0 */ {"text", "TEXT ROAD ONE", {"TEXT ROAD TWO"}, {26, 2, 1, 0}},
    /* 1 */ {"transaction", "TRANSACTION ONE", {"TRANSACTION TWO"}, {30, 2, 2, 0}},
    /* 2 */ {"rotated", kPageMode, {"ROTATED ROAD"}, {12, 1, 1, 0}},
    /* 3 */ {"page", kPageMode, {"PAGE ROAD"}, {9, 1, 1, 0}},
    // The 100 x 40 picture two dots a pixel (no letter quality): 200 x 80 dots.
    /* 4 */ {"bitmap", kRaster, {}, {55, 3, 3, 0}},
    // The same picture 100 dots wide: 100 x 40 dots.
    /* 5 */ {"memorybitmap", kRaster, {}, {13, 1, 1, 0}},
    // EAN-13 at 400 dots: 95 modules of 4 dots, 380 x (80 + 24) dots.
    /* 6 */ {"barcode", std::string("\x1D\x6B", 2), {"490123456789"}, {137, 4, 4, 1}},
    /* 7 */ {"directio100", "RAW ROAD", {}, {0, 0, 0, 0}},
    /* 8 */ {"directio111", kNvImage, {}, {0, 0, 0, 0}},
};

// A 100 x 40 1-bit picture: a chequer of 5-pixel squares.
std::string writePicture(const std::string& folder)
{
    const int w = 100, h = 40, rowBytes = 16;
    std::vector<std::uint8_t> pixels(static_cast<size_t>(rowBytes * h), 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if ((x / 5 + y / 5) % 2 == 0)
                pixels[static_cast<size_t>(y * rowBytes + x / 8)] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
    const std::vector<std::uint8_t> file = printerkit::testing::bmp(w, h, 1, 0, {0xFFFFFF, 0x000000}, pixels);
    const std::string path = folder + "/chequer.bmp";
    return plat::writeFileAtomic(path, std::string(file.begin(), file.end())) ? path : std::string();
}

class JournalProcess : public plat::testing::MachineRootTest {
protected:
    void SetUp() override
    {
        MachineRootTest::SetUp();
        plat::resetRegistry();
        ASSERT_TRUE(suitetest::registerModule(kBin + "/tests/family/PrinterServiceL.so"));
    }
    void TearDown() override
    {
        plat::resetRegistry();
        MachineRootTest::TearDown();
    }
    // Logical device "Jrn" of the test build on the devsim served at port: the test build's
    // receipt with raster pictures and NV bit images (FS p), or the family of deviceName.
    void install(int port, const std::string& deviceName = "QV-C943M")
    {
        const std::string file = at("jrn.reg");
        ASSERT_TRUE(suitetest::importRegistry(
            file,
            plat::format("Windows Registry Editor Version 5.00\r\n\r\n"
                         "[HKEY_LOCAL_MACHINE\\SOFTWARE\\OLEforRetail\\ServiceOPOS\\POSPrinter\\Jrn]\r\n"
                         "@=\"SOTALVO.POSPrinter.1\"\r\n\"DeviceName\"=\"%s\"\r\n"
                         "\"InternalVersion\"=dword:001e8480\r\n\"Port\"=\"NET:127.0.0.1:%d\"\r\n"
                         "\"TestStationBitmap\"=dword:00000202\r\n\r\n"
                         "[HKEY_LOCAL_MACHINE\\SOFTWARE\\OLEforRetail\\ServiceInfo\\TALVO OPOS RXK]\r\n"
                         "\"PeekRange\"=dword:00000000\r\n",
                         deviceName.c_str(), port)));
    }
    // The receipts the journal viewer lists from its store, each file's bytes.
    static std::vector<std::string> viewerReceipts()
    {
        const std::string root = journalviewer::JournalStore::rootFolder();
        std::vector<std::string> receipts;
        for (const std::string& model : plat::listDirectory(root)) {
            const journalviewer::JournalStore store(model, journalviewer::Language::English);
            for (const std::string& day : plat::listDirectory(root + model)) {
                std::vector<journalviewer::ReceiptItem> items;
                store.ListJournalDay(day, items);
                for (const journalviewer::ReceiptItem& item : items)
                    receipts.push_back(plat::readFile(item.path).value_or(""));
            }
        }
        return receipts;
    }
    // Every road printed (synchronously, or queued with "async"): each call answered 0, each road
    // left one copy whose content is whole in one receipt the viewer lists, with the road's totals.
    void runRoads(const std::vector<std::string>& mode)
    {
        plat::testing::TempFolder folder("legacy-journal");
        DevsimProgram devsim;
        // devsim keeps each receipt where the journal viewer reads its store.
        devsim.extra = {"--journal", journalviewer::dataFolder()};
        ASSERT_TRUE(devsim.start("RC80T", folder.path()));
        ASSERT_NO_FATAL_FAILURE(install(devsim.port));
        const std::string picture = writePicture(folder.path());
        ASSERT_FALSE(picture.empty());
        std::vector<std::string> args = {"Jrn", picture};
        args.insert(args.end(), mode.begin(), mode.end());
        std::string out;
        ASSERT_EQ(plat::runProcess(kBin + "/tests/posprinterlegacy_journal_driver", args, 180000, &out),
                  std::optional<DWORD>(0))
            << out;
        const std::vector<std::string> lines = plat::testing::outputLines(out);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.front(), "ready rc=0 ext=0") << out;
        EXPECT_EQ(lines.back(), "done") << out;
        for (const std::string& l : lines) {
            if (l.rfind("call ", 0) == 0) {
                EXPECT_NE(l.find(" rc=0 ext=0"), std::string::npos) << l;
            }
        }
        EXPECT_EQ(out.find("no idle state"), std::string::npos) << out;

        const std::map<std::string, std::vector<Copy>> records = recordsOf(lines);
        EXPECT_EQ(records.count("before"), 0u) << "nothing before the capture";
        const std::vector<std::string> receipts = viewerReceipts();
        EXPECT_GE(receipts.size(), std::size(kRoads)) << "a receipt for each cut";
        for (const RoadRow& row : kRoads) {
            SCOPED_TRACE(row.road);
            const auto it = records.find(row.road);
            ASSERT_TRUE(it != records.end()) << out;
            ASSERT_EQ(it->second.size(), 1u) << "one copy of the receipt";
            const Copy& copy = it->second.front();
            const size_t start = copy.bytes.find(row.start);
            ASSERT_NE(start, std::string::npos);
            const std::string content = copy.bytes.substr(start);
            size_t at = 0;
            for (const std::string& part : row.then) {
                at = content.find(part, at);
                EXPECT_NE(at, std::string::npos) << part;
            }
            size_t holding = 0;
            for (const std::string& receipt : receipts)
                if (receipt.find(content) != std::string::npos) ++holding;
            EXPECT_EQ(holding, 1u) << "the copy is the printed receipt, whole";
            EXPECT_EQ(copy.totals, row.totals)
                << copy.totals.characters << " " << copy.totals.linefeeds << " " << copy.totals.lines << " "
                << copy.totals.barcodes;
        }
    }
};

TEST_F(JournalProcess, EveryRoadOfAReceiptAppearsWholeInItsJournalCopy) { runRoads({}); }

// The QV-G9666's receipt transaction: its journal copy is built by the family's transaction as the
// printed one is, the OCR-B models' settings with the page area (GS ( P) in front of the lines,
// and is what the printer received for that receipt, whole.
TEST_F(JournalProcess, AnInkjetReceiptTransactionsCopyIsWhatThePrinterReceived)
{
    plat::testing::TempFolder folder("legacy-journal-inkjet");
    DevsimProgram devsim;
    devsim.extra = {"--journal", journalviewer::dataFolder()};
    ASSERT_TRUE(devsim.start("QV-G9666", folder.path()));
    ASSERT_NO_FATAL_FAILURE(install(devsim.port, "QV-G9666"));
    const std::string picture = writePicture(folder.path());
    ASSERT_FALSE(picture.empty());
    std::string out;
    ASSERT_EQ(plat::runProcess(kBin + "/tests/posprinterlegacy_journal_driver", {"Jrn", picture, "road=transaction"},
                               180000, &out),
              std::optional<DWORD>(0))
        << out;
    const std::vector<std::string> lines = plat::testing::outputLines(out);
    for (const std::string& l : lines) {
        if (l.rfind("call ", 0) == 0) {
            EXPECT_NE(l.find(" rc=0 ext=0"), std::string::npos) << l;
        }
    }
    const std::map<std::string, std::vector<Copy>> records = recordsOf(lines);
    const auto it = records.find("transaction");
    ASSERT_TRUE(it != records.end()) << out;
    ASSERT_EQ(it->second.size(), 1u) << "one copy of the receipt";
    const std::string& copy = it->second.front().bytes;
    const size_t lineOne = copy.find("TRANSACTION ONE");
    ASSERT_NE(lineOne, std::string::npos) << out;
    EXPECT_NE(copy.find("TRANSACTION TWO", lineOne), std::string::npos);
    EXPECT_LT(copy.find(std::string("\x1D\x28\x50", 3)), lineOne) << "the page area in front of the lines";
    size_t holding = 0;
    for (const std::string& receipt : viewerReceipts())
        if (receipt.find(copy) != std::string::npos) ++holding;
    EXPECT_EQ(holding, 1u) << "the copy is what the printer received, whole";
}

// Queued (the cuts too), each job's copy is kept once the printer confirmed it: every road's copy
// is there when the service is idle again.
TEST_F(JournalProcess, QueuedRoadsLeaveTheirJournalCopyAtTheirCompletion) { runRoads({"async"}); }

}   // namespace
