// The control's collecting methods on device core B's double: RotatePrint and TransactionPrint
// with their checks as one table, the collected rotated block and its way out (the port, an open
// transaction), the cut given while a rotation collects, and the output mode by route.
#include "posprinter2/control/tests/ControlFixture.h"

#include "platform/base/Strings.h"
#include "printerkit/bitmap/CPtrBaseBmp.h"
#include "printerkit/factories/CPtrRegisteredBmpList.h"
#include "printerkit/parts/CPtrTransaction.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/StationIds.h"

#include <functional>

namespace pid = printerkit::pid;
namespace stid = printerkit::stid;

namespace posprinter2::testing {

namespace {

using namespace plat::opos;
using printerkit::CStringEx;


// A rotation part whose page cannot be made while asked to fail.
class FailingRotate : public CPtrRotate {
public:
    using CPtrRotate::CPtrRotate;
    bool fail = false;
    LONG Flush(CStringEx& out) override { return fail ? OPOS_E_ILLEGAL : CPtrRotate::Flush(out); }
};

class RotateFactory : public RecordingFactory {
public:
    FailingRotate* rotate = nullptr;
    CPtrRotate* CreateRotate(LONG station, CPtrBaseProperty** property, printerkit::CPtrCommonRcmd** rcmd,
                             CPtrText** text) override
    {
        return rotate = new FailingRotate(station, property, rcmd, text);
    }
    void ReleaseRotate(CPtrRotate* p) override
    {
        if (p == rotate) rotate = nullptr;
        delete p;
    }
};

class OutputModeControl : public RecordedControl {
public:
    using RecordedControl::RecordedControl;
    using CPtrCommonCtl::GetOutputMode;
    using CPtrCommonCtl::m_registeredBitmaps;
    using CPtrCommonCtl::m_journalStore;
    // The journal side's switch, as the journal service sets it in the shared flags.
    void SetJournalCapture(bool on) { (*m_coreShare)->SetJournalCapture(on ? 1 : 0); }
};

std::string show(const CStringEx& bytes)
{
    std::string out;
    for (unsigned char ch : bytes) out += plat::format("%02X ", ch);
    return out;
}

// A registered image that prints as fixed bytes at its own print speed.
class SpeedBitmap : public printerkit::CPtrBaseBmp {
public:
    void Clear() override {}
    LONG PrintBitmap(const std::string&, LONG, LONG, LONG&, LONG) override { return OPOS_E_ILLEGAL; }
    LONG PrintMemoryBitmap(const std::string&, LONG, LONG, LONG, LONG&, LONG) override { return OPOS_E_ILLEGAL; }
    LONG GetDefineData(CStringEx&) override { return OPOS_E_ILLEGAL; }
    LONG MakePrintData(CStringEx& out, LONG, LONG, LONG) override
    {
        out = CStringEx("<image>", 7);
        return OPOS_SUCCESS;
    }
    LONG GetPrintMethod() override { return printerkit::kBmpMethodRaster; }
    LONG GetPrintWidth() override { return 48; }
    LONG GetPrintHeight() override { return 24; }
    LONG GetPrintSpeed() override { return 3; }
    void SetPrintSpeed(LONG) override {}
    LONG GetRowSize() override { return 0; }
    LONG PrintToneBitmap(const std::string&, LONG, LONG, LONG&, LONG, LONG) override { return OPOS_E_ILLEGAL; }
    void SetBitmapNumber(LONG) override {}
    LONG GetBitmapNumber() override { return 1; }
};

class ControlRotateTest : public ControlFixture {
protected:
    OutputModeControl& makePrinting()
    {
        auto made = std::make_unique<OutputModeControl>(&base, &events, &rotating);
        OutputModeControl& c = *made;
        control = std::move(made);
        LONG ext = 0;
        EXPECT_EQ(c.InitClass(u"POSPrinter\\B46", &ext), OPOS_SUCCESS);
        for (LONG id :
             {PIDXPtr_CapRecPresent, PIDXPtr_CapRecPapercut, PIDXPtr_CapRecLeft90, PIDXPtr_CapRecRight90})
            c.GetProperty()->SetPropertyNumber(id, 1, 0, 1);
        c.GetProperty()->SetPropertyNumber(PIDXPtr_CapTransaction, 1, -1, 1);
        c.GetProperty()->SetPropertyNumber(stid::Cutter, 0x1, 0, 1);            // cuts with ESC i / ESC m
        c.GetProperty()->SetPropertyNumber(pid::CompletionRequest, 0, -1, 1);   // sent counts as printed
        // The receipt's geometry as the device preparation reads it: 180 dots and motion units
        // an inch both ways, 512 dots across, 12 x 24 characters, 30 dots a line.
        const std::pair<LONG, LONG> geometry[] = {{stid::DpiX, 180}, {stid::DpiY, 180},
                                                  {stid::BasePitchX, 180}, {stid::BasePitchY, 180},
                                                  {stid::LineWidthMax, 512}, {stid::PageMax, 1200},
                                                  {stid::BaseLine, 20}, {stid::FontCellWidth, 12},
                                                  {stid::FontCellHeight, 24}, {8010, 30}, {8018, 30}};
        for (const auto& [id, v] : geometry) c.GetProperty()->SetPropertyNumber(id, v, 0, 1);
        return c;
    }
    void enable(RecordedControl& c)
    {
        LONG ext = 0;
        ASSERT_EQ(c.Claim(1000, &ext), OPOS_SUCCESS);
        c.SetStandAlone();
        markClaimed(false);
        c.SetPropertyNumber(PIDX_DeviceEnabled, 1);
        base.SetNumber(PIDX_DeviceEnabled, 1);
        base.SetNumber(PIDX_State, OPOS_S_IDLE);
        reportReady(c);
        fake->clearWrites();
    }
    std::string allWrites() const
    {
        std::string s;
        for (const std::string& w : fake->writes()) s += w;
        return s;
    }
    // The block the rotation part makes of what it holds now.
    std::string page()
    {
        CStringEx out;
        EXPECT_EQ(rotating.rotate->Flush(out), OPOS_SUCCESS);
        return std::string(out.begin(), out.end());
    }

    RotateFactory rotating;
};

TEST_F(ControlRotateTest, ChecksOfTheCollectingMethods)
{
    OutputModeControl& c = makePrinting();
    using Call = std::function<LONG(LONG*)>;
    struct Row {
        const char* what;
        Call call;
        LONG rc, ext;
    };
    c.GetProperty()->SetPropertyString(1008007, u"L90", 0, 1);   // RecBarCodeRotationList
    const Row rows[] = {
        {"RotatePrint journal", [&](LONG* x) { return c.RotatePrint(PTR_S_JOURNAL, 258, x); }, 106, 300001},
        {"RotatePrint slip", [&](LONG* x) { return c.RotatePrint(PTR_S_SLIP, 258, x); }, 106, 100002},
        {"RotatePrint 2", [&](LONG* x) { return c.RotatePrint(PTR_S_RECEIPT, 2, x); }, 106, 300002},
        {"1 with the barcode flag", [&](LONG* x) { return c.RotatePrint(PTR_S_RECEIPT, 1 | 0x1000, x); }, 106,
         300002},
        {"1 with the bitmap flag", [&](LONG* x) { return c.RotatePrint(PTR_S_RECEIPT, 1 | 0x2000, x); }, 106,
         300002},
        {"259 without CapRecRotate180", [&](LONG* x) { return c.RotatePrint(PTR_S_RECEIPT, 259, x); }, 106, 10009},
        {"257 with the barcode flag and no R90",
         [&](LONG* x) { return c.RotatePrint(PTR_S_RECEIPT, 257 | 0x1000, x); }, 106, 10009},
        {"258 with the barcode flag and L90", [&](LONG* x) { return c.RotatePrint(PTR_S_RECEIPT, 258 | 0x1000, x); },
         0, 0},
        {"back to 1", [&](LONG* x) { return c.RotatePrint(PTR_S_RECEIPT, 1, x); }, 0, 0},
        {"TransactionPrint 10", [&](LONG* x) { return c.TransactionPrint(PTR_S_RECEIPT, 10, x); }, 106, 300002},
        {"TransactionPrint journal", [&](LONG* x) { return c.TransactionPrint(PTR_S_JOURNAL, 11, x); }, 106,
         100002},
        {"12 without a transaction", [&](LONG* x) { return c.TransactionPrint(PTR_S_RECEIPT, 12, x); }, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        LONG ext = -7;
        EXPECT_EQ(row.call(&ext), row.rc);
        EXPECT_EQ(ext, row.ext);
    }
    LONG ext = 0;
    c.GetProperty()->SetPropertyNumber(PIDXPtr_CapTransaction, 0, -1, 1);
    EXPECT_EQ(c.TransactionPrint(PTR_S_RECEIPT, 11, &ext), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, OPOS_EX_NO_CAPABILITY);
    c.GetProperty()->SetPropertyNumber(PIDXPtr_CapTransaction, 1, -1, 1);
    c.SetFamilyOutputMode(1);
    EXPECT_EQ(c.TransactionPrint(PTR_S_RECEIPT, 11, &ext), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, OPOS_EX_WRONG_MODE);
    EXPECT_EQ(c.RotatePrint(PTR_S_RECEIPT, 258, &ext), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, OPOS_EX_WRONG_MODE);
    c.SetFamilyOutputMode(0);
    // Page mode and a rotation exclude each other.
    c.PageModePart()->PageModePrint(1);
    EXPECT_EQ(c.RotatePrint(PTR_S_RECEIPT, 258, &ext), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, OPOS_EX_WRONG_MODE);
    c.PageModePart()->PageModePrint(4);
    EXPECT_TRUE(fake->writes().empty());
}

// The output mode the bitmap and barcode methods choose their way by.
TEST_F(ControlRotateTest, TheOutputModeByRoute)
{
    OutputModeControl& c = makePrinting();
    LONG ext = 0;
    EXPECT_EQ(c.GetOutputMode(0), 0);
    c.GetProperty()->SetPropertyNumber(PIDXPtr_AsyncMode, 1, -1, 1);
    EXPECT_EQ(c.GetOutputMode(0), 1);
    ASSERT_EQ(c.TransactionPrint(PTR_S_RECEIPT, 11, &ext), OPOS_SUCCESS);
    EXPECT_EQ(c.GetOutputMode(0), 4);
    c.GetProperty()->SetPropertyString(1008009, u"L90,R90", 0, 1);   // RecBitmapRotationList
    ASSERT_EQ(c.RotatePrint(PTR_S_RECEIPT, 258, &ext), OPOS_SUCCESS);
    EXPECT_EQ(c.GetOutputMode(0), 4) << "sideways without the bitmap flag";
    ASSERT_EQ(c.RotatePrint(PTR_S_RECEIPT, 258 | 0x2000, &ext), OPOS_SUCCESS);
    EXPECT_EQ(c.GetOutputMode(0), 3);
    ASSERT_EQ(c.RotatePrint(PTR_S_RECEIPT, 1, &ext), OPOS_SUCCESS);
    c.PageModePart()->PageModePrint(1);
    EXPECT_EQ(c.GetOutputMode(0), 2);
    c.PageModePart()->PageModePrint(4);
}

// RotatePrint 258, "AB" and a line feed, RotatePrint 1: one send of the frame (page mode, the
// area of the paper width by two characters, the direction bottom to top), the settings, "AB", the
// line's feed and its closing zero feed, and the page printed. 257 after 258 prints the 258 page
// first and turns the next one the other way.
TEST_F(ControlRotateTest, TheTurnedPageGoesOutWhenTheRotationEnds)
{
    OutputModeControl& c = makePrinting();
    enable(c);
    LONG ext = 0;
    ASSERT_EQ(c.RotatePrint(PTR_S_RECEIPT, 258, &ext), OPOS_SUCCESS);
    ASSERT_EQ(c.PrintNormal(PTR_S_RECEIPT, "AB\n", &ext), OPOS_SUCCESS) << ext;
    ASSERT_EQ(c.RotatePrint(PTR_S_RECEIPT, 258, &ext), OPOS_SUCCESS) << "the same rotation keeps the lines";
    EXPECT_TRUE(fake->writes().empty()) << "collected, not sent";
    const std::string expected = page();
    const CStringEx& prefix = rotating.rotate->Prefix();
    const CStringEx& block = rotating.rotate->Block();
    printerkit::CPtrCommonRcmd* rcmd = *rotating.rotate->RcmdHolder();
    const auto cmd = [&](LONG id, LONG a = -1, LONG b = -1) {
        const CStringEx bytes = rcmd->GetCommand(id, 0, a, b);
        return std::string(bytes.begin(), bytes.end());
    };
    const std::string frame = cmd(42, 258, 24);
    const LONG across = c.GetProperty()->GetPropertyNumber(stid::LineWidthMax, 0, 1);
    EXPECT_EQ(frame, std::string("\x1bL\x1bW\0\0\0\0", 8) + static_cast<char>(across & 0xFF) +
                         static_cast<char>(across >> 8) + std::string("\x18\x00\x1bT1", 5))
        << "the paper width across, two 12-dot characters along, bottom to top";
    // The frame, the settings, the line with its feed and closing zero feed, the closing
    // normal-attributes element (ESC ! 0), the page printed.
    const std::string lineEnd = "AB" + cmd(31, 30, 0) + cmd(31, 0, 0);
    EXPECT_EQ(lineEnd, "AB\x1bJ\x1e\x1bJ" + std::string(1, '\0'));
    EXPECT_EQ(expected, frame + std::string(prefix.begin(), prefix.end()) + std::string(block.begin(), block.end()) +
                            "\x0c");
    const size_t ab = expected.find(lineEnd);
    ASSERT_NE(ab, std::string::npos);
    EXPECT_EQ(expected.substr(ab), lineEnd + std::string("\x1b!\0\x0c", 4));
    ASSERT_EQ(c.RotatePrint(PTR_S_RECEIPT, 257, &ext), OPOS_SUCCESS) << ext;
    // One send: the port's station settings, then the page.
    ASSERT_EQ(fake->writes().size(), 1u);
    const std::string sent = allWrites();
    ASSERT_GE(sent.size(), expected.size());
    EXPECT_EQ(sent.substr(sent.size() - expected.size()), expected);
    // 257 turns the next page top to bottom.
    fake->clearWrites();
    ASSERT_EQ(c.PrintNormal(PTR_S_RECEIPT, "CD\n", &ext), OPOS_SUCCESS);
    ASSERT_EQ(c.RotatePrint(PTR_S_RECEIPT, 1, &ext), OPOS_SUCCESS);
    const std::string right = allWrites();
    EXPECT_NE(right.find("\x1bT3"), std::string::npos);
    EXPECT_NE(right.find("CD"), std::string::npos);
    EXPECT_EQ(right.find("AB"), std::string::npos) << "the 258 lines went once";
    c.Release(&ext);
}

// A cut while 258 collects: the turned lines go out first, then the cut; the rotation collects
// anew after it.
TEST_F(ControlRotateTest, ACutWhileCollectingFollowsTheTurnedLines)
{
    OutputModeControl& c = makePrinting();
    enable(c);
    LONG ext = 0;
    ASSERT_EQ(c.RotatePrint(PTR_S_RECEIPT, 258, &ext), OPOS_SUCCESS);
    ASSERT_EQ(c.PrintNormal(PTR_S_RECEIPT, "AB\n", &ext), OPOS_SUCCESS);
    ASSERT_EQ(c.CutPaper(100, &ext), OPOS_SUCCESS) << ext;
    const std::string sent = allWrites();
    const size_t ab = sent.find("AB");
    const size_t cut = sent.find("\x1bi");
    ASSERT_NE(ab, std::string::npos);
    ASSERT_NE(cut, std::string::npos);
    EXPECT_LT(ab, cut);
    EXPECT_LT(sent.find('\x0c', ab), cut) << "the page printed before the cut";
    EXPECT_EQ(rotating.rotate->IsEmpty(), 1);
    EXPECT_EQ(rotating.rotate->GetRotation(), 258);
    c.Release(&ext);
}

// A transaction collects text, cut and an ended rotation, and goes out as one send in that order;
// an empty one ends without output; 11 twice keeps what came after the first.
TEST_F(ControlRotateTest, TransactionsCollectAndSendOnce)
{
    OutputModeControl& c = makePrinting();
    enable(c);
    LONG ext = 0;
    ASSERT_EQ(c.TransactionPrint(PTR_S_RECEIPT, 11, &ext), OPOS_SUCCESS);
    ASSERT_EQ(c.TransactionPrint(PTR_S_RECEIPT, 12, &ext), OPOS_SUCCESS) << "empty";
    EXPECT_TRUE(fake->writes().empty());

    ASSERT_EQ(c.TransactionPrint(PTR_S_RECEIPT, 11, &ext), OPOS_SUCCESS);
    ASSERT_EQ(c.PrintNormal(PTR_S_RECEIPT, "FIRST\n", &ext), OPOS_SUCCESS);
    ASSERT_EQ(c.TransactionPrint(PTR_S_RECEIPT, 11, &ext), OPOS_SUCCESS);
    ASSERT_EQ(c.PrintNormal(PTR_S_RECEIPT, "SECOND\n", &ext), OPOS_SUCCESS);
    ASSERT_EQ(c.RotatePrint(PTR_S_RECEIPT, 258, &ext), OPOS_SUCCESS);
    ASSERT_EQ(c.PrintNormal(PTR_S_RECEIPT, "TURNED\n", &ext), OPOS_SUCCESS);
    ASSERT_EQ(c.RotatePrint(PTR_S_RECEIPT, 1, &ext), OPOS_SUCCESS) << "ended inside the transaction";
    ASSERT_EQ(c.CutPaper(100, &ext), OPOS_SUCCESS);
    EXPECT_TRUE(fake->writes().empty()) << "all held by the transaction";
    ASSERT_EQ(c.TransactionPrint(PTR_S_RECEIPT, 12, &ext), OPOS_SUCCESS) << ext;
    ASSERT_EQ(fake->writes().size(), 1u) << "one send";
    const std::string sent = allWrites();
    const size_t first = sent.find("FIRST"), second = sent.find("SECOND"), turned = sent.find("TURNED"),
                 cut = sent.find("\x1bi");
    ASSERT_NE(first, std::string::npos);
    ASSERT_NE(second, std::string::npos);
    ASSERT_NE(turned, std::string::npos);
    ASSERT_NE(cut, std::string::npos);
    EXPECT_LT(first, second);
    EXPECT_LT(second, turned);
    EXPECT_LT(turned, cut);
    EXPECT_EQ(c.GetOutputMode(0), 0) << "the transaction ended";
    c.Release(&ext);
}

// Ending a transaction while a rotation collects puts its lines in first; when they cannot be
// made the end fails with that result and both buffers keep their data for another try.
TEST_F(ControlRotateTest, AFailingRotatedPageKeepsTheTransaction)
{
    OutputModeControl& c = makePrinting();
    enable(c);
    LONG ext = 0;
    ASSERT_EQ(c.TransactionPrint(PTR_S_RECEIPT, 11, &ext), OPOS_SUCCESS);
    ASSERT_EQ(c.PrintNormal(PTR_S_RECEIPT, "KEPT\n", &ext), OPOS_SUCCESS);
    ASSERT_EQ(c.RotatePrint(PTR_S_RECEIPT, 258, &ext), OPOS_SUCCESS);
    ASSERT_EQ(c.PrintNormal(PTR_S_RECEIPT, "TURNED\n", &ext), OPOS_SUCCESS);
    rotating.rotate->fail = true;
    EXPECT_EQ(c.TransactionPrint(PTR_S_RECEIPT, 12, &ext), OPOS_E_ILLEGAL);
    EXPECT_TRUE(fake->writes().empty());
    EXPECT_EQ(c.TransactionPart()->IsInTransaction(), 1);
    EXPECT_EQ(c.TransactionPart()->IsEmpty(), 0);
    rotating.rotate->fail = false;
    ASSERT_EQ(c.TransactionPrint(PTR_S_RECEIPT, 12, &ext), OPOS_SUCCESS) << ext;
    const std::string sent = allWrites();
    const size_t kept = sent.find("KEPT"), turned = sent.find("TURNED");
    ASSERT_NE(kept, std::string::npos);
    ASSERT_NE(turned, std::string::npos);
    EXPECT_LT(kept, turned);
    EXPECT_EQ(rotating.rotate->IsEmpty(), 1) << "the turned lines went with the transaction";
    EXPECT_EQ(rotating.rotate->GetRotation(), 258);
    c.Release(&ext);
}


// The rotation part with this service's ids: 259 collects nothing, an empty collection flushes to
// 106 with no bytes, a bitmap after text on the line starts a new line with ESC d 1 (command 28),
// and a tab with no stop ends the line with ESC J and the spacing, then ESC J 0 (command 31).
TEST_F(ControlRotateTest, TheRotationPartWithThisServicesIds)
{
    makePrinting();
    FailingRotate& r = *rotating.rotate;
    const auto bytes = [](const std::string& s) {
        CStringEx b;
        b.insert(b.end(), s.begin(), s.end());
        return b;
    };
    const auto text = [](const CStringEx& b) { return std::string(b.begin(), b.end()); };
    CStringEx out;
    r.SetRotation(259);
    EXPECT_EQ(r.AddPrintData(bytes("AB\n")), OPOS_E_ILLEGAL);
    EXPECT_EQ(r.AddBitmap(bytes("\x01"), 8), OPOS_E_ILLEGAL);
    EXPECT_EQ(r.Flush(out), OPOS_E_ILLEGAL);
    EXPECT_TRUE(out.empty());
    r.SetRotation(258);
    EXPECT_EQ(r.Flush(out), OPOS_E_ILLEGAL) << "nothing collected";
    EXPECT_TRUE(out.empty());

    ASSERT_EQ(r.AddPrintData(bytes("AB")), OPOS_SUCCESS);
    ASSERT_EQ(r.AddBitmap(bytes("<bitmap>"), 8), OPOS_SUCCESS);
    const std::string block = text(r.Block());
    const size_t ab = block.find("AB"), feed = block.find("\x1b" "d\x01"), bitmap = block.find("<bitmap>");
    ASSERT_NE(ab, std::string::npos);
    ASSERT_NE(feed, std::string::npos) << block;
    ASSERT_NE(bitmap, std::string::npos);
    EXPECT_LT(ab, feed);
    EXPECT_LT(feed, bitmap);

    r.SetRotation(257);
    ASSERT_EQ(r.AddPrintData(bytes("AB\tC")), OPOS_SUCCESS);
    const std::string tab = text(r.Block());
    EXPECT_NE(tab.find(std::string("\x1bJ\x1e\x1bJ\0C", 7)), std::string::npos) << "no tab stops: the line ends";
    EXPECT_EQ(r.LongestLine(), 24);
}


// The turned line layout with this service's ids (feeds by command 31 on axis 0, the frame 42, the
// page 43, the print speed 96): the wrap at the sideways length 0x4000D, the room above a taller
// line as the first line and as a later one, a tab stop beyond the length, feeding 0 lines with and
// without content, a registered image's print speed around the page, and the Thai start after the
// frame.
TEST_F(ControlRotateTest, TurnedLineLayoutOfThisService)
{
    OutputModeControl& c = makePrinting();
    CPtrBaseProperty* p = c.GetProperty();
    for (const auto& [id, v] : std::initializer_list<std::pair<LONG, LONG>>{
             {8519, 1}, {8520, 1}, {stid::FontWidthMax, 8}, {stid::FontHeightMax, 8}, {8017, 24},
             {stid::BaseLine, 20}, {8517, 1}})
        p->SetPropertyNumber(id, v, 0, 1);
    FailingRotate& r = *rotating.rotate;
    printerkit::CPtrCommonRcmd* rcmd = *r.RcmdHolder();
    ASSERT_NE(rcmd, nullptr);
    const auto cmd = [&](LONG id, LONG a = -1, LONG b = -1, LONG d = -1, LONG e = -1, LONG f = -1) {
        const CStringEx bytes = rcmd->GetCommand(id, 0, a, b, d, e, f);
        return std::string(bytes.begin(), bytes.end());
    };
    const auto feed = [&](LONG dots) { return cmd(31, dots, 0); };
    const auto tall = cmd(38, p->GetPropertyNumber(stid::FontIndex, 0, 1), 0, 0, 2, 1);
    const auto text = [](const CStringEx& b) { return std::string(b.begin(), b.end()); };
    struct Row {
        const char* what;
        std::string data;
        std::function<void()> setUp;
        std::string expected;   // from the first character on
        LONG longest;
    };
    const auto none = [] {};
    const Row rows[] = {
        {"the wrap at the sideways length", "ABCDEFG", [&] { p->SetPropertyNumber(stid::PageMax, 60, 0, 1); },
         "ABCDE" + feed(30) + feed(0) + "FG", 60},
        {"a taller first line: the room above it goes in front", "\x1b|2vCAB", none,
         feed(20) + tall + "AB", 24},
        {"a taller later line: the zero feed before it becomes the room", "A\n\x1b|2vCB", none,
         "A" + feed(30) + feed(20) + tall + "B", 12},
        {"a tab stop beyond the sideways length ends the line", "AB\tC",
         [&] {
             p->SetPropertyNumber(stid::PageMax, 60, 0, 1);
             p->SetPropertyString(stid::LengthStepList, u"70", 0, 1);
         },
         "AB" + cmd(88) + feed(30) + feed(0) + "C", 24},
        {"0 lines on an empty line feed nothing", "\x1b|0lF", none, feed(0) + feed(0), 0},
        {"0 lines after content feed the line height", "AB\x1b|0lF",
         [&] { p->SetPropertyNumber(stid::LfMin, 1, 0, 1); }, "AB" + feed(24) + feed(0), 24},
        {"0 lines after content without 0x40005 feed nothing", "AB\x1b|0lF", none, "AB" + feed(0) + feed(0), 24},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        row.setUp();
        r.SetRotation(1);
        r.SetRotation(257);
        ASSERT_EQ(r.AddPrintData(CStringEx(row.data.data(), row.data.size())), OPOS_SUCCESS);
        const std::string block = text(r.Block());
        const size_t at = block.find(row.expected);
        EXPECT_NE(at, std::string::npos) << show(r.Block());
        EXPECT_EQ(r.LongestLine(), row.longest);
        p->SetPropertyNumber(stid::PageMax, 1200, 0, 1);
        p->SetPropertyString(stid::LengthStepList, u"", 0, 1);
        p->SetPropertyNumber(stid::LfMin, 0, 0, 1);
    }

    // A registered image in the data brings its print speed: the page goes out between the speed
    // command with it and the speed command with 0.
    p->SetPropertyString(1008009, u"R90", 0, 1);   // RecBitmapRotationList
    // The receipt prints raster images.
    p->SetPropertyNumber(stid::Bitmap, printerkit::kBmpMethodRaster, 0, 1);
    ASSERT_NE(c.m_registeredBitmaps, nullptr);
    c.m_registeredBitmaps->StoreBitmap(0, 1, new SpeedBitmap);
    r.SetRotation(1);
    r.SetRotation(257);
    ASSERT_EQ(r.AddPrintData(CStringEx("\x1b|1B", 4)), OPOS_SUCCESS);
    CStringEx out;
    ASSERT_EQ(r.Flush(out), OPOS_SUCCESS);
    const std::string paced = text(out);
    ASSERT_NE(paced.find("<image>"), std::string::npos) << show(out);
    EXPECT_EQ(paced.substr(0, cmd(96, 3).size()), cmd(96, 3)) << show(out);
    EXPECT_EQ(paced.substr(cmd(96, 3).size(), cmd(42, 257, 48).size()), cmd(42, 257, 48));
    EXPECT_EQ(paced.substr(paced.size() - cmd(43).size() - cmd(96, 0).size()), cmd(43) + cmd(96, 0));

    // Thai text: with the Thai ascent above the ordinary one, GS $ of it in motion units follows
    // the frame.
    rotating.pinned = {{{8002, -1}, 874}, {{stid::ThaiAscent, 0}, 28}};
    r.SetRotation(1);
    r.SetRotation(257);
    ASSERT_EQ(r.AddPrintData(CStringEx("\xA1\xE8\xA1", 3)), OPOS_SUCCESS);
    ASSERT_EQ(r.Flush(out), OPOS_SUCCESS);
    const std::string frame = cmd(42, 257, 24);   // two cells of 12 dots
    EXPECT_EQ(show(out),
              show(CStringEx(frame.data(), frame.size()) + CStringEx("\x1d\x24\x1c\x00", 4) +
                                        r.Prefix() + r.Block() + CStringEx(cmd(43).data(), cmd(43).size())));
    rotating.pinned.clear();
}


// A delivered block by the queue and by the port, each with its journal copy: the turned page goes
// out whole, and the journal side's store gets the same page once.
TEST_F(ControlRotateTest, ADeliveredBlockByTheQueueAndWithItsJournalCopy)
{
    setDword(kDeviceKey, u"OptionSendSync", 1);
    OutputModeControl& c = makePrinting();
    enable(c);
    c.SetJournalCapture(true);
    ASSERT_TRUE(c.m_journalStore && *c.m_journalStore);
    printerkit::CEJTransactionData record;
    for (const LONG async : {0, 1}) {
        SCOPED_TRACE(async ? "the queue" : "the port");
        fake->clearWrites();
        events.RemoveAll(0);
        c.GetProperty()->SetPropertyNumber(PIDXPtr_AsyncMode, async, -1, 1);
        LONG ext = 0;
        ASSERT_EQ(c.RotatePrint(PTR_S_RECEIPT, 258, &ext), OPOS_SUCCESS);
        ASSERT_EQ(c.PrintNormal(PTR_S_RECEIPT, "TURNED\n", &ext), OPOS_SUCCESS) << ext;
        EXPECT_TRUE(fake->writes().empty()) << "collected";
        const std::string page = this->page();
        ASSERT_EQ(c.RotatePrint(PTR_S_RECEIPT, 1, &ext), OPOS_SUCCESS) << ext;
        if (async) {
            ASSERT_TRUE(events.waitFor(::COposEvent::OutputComplete)) << "the queued block went out";
        }
        const std::string sent = allWrites();
        ASSERT_GE(sent.size(), page.size());
        EXPECT_EQ(sent.substr(sent.size() - page.size()), page) << "the whole page in one block";
        ASSERT_TRUE((*c.m_journalStore)->Pop(record));
        const auto& copy = record.GetCommand();
        EXPECT_NE(std::string(copy.begin(), copy.end()).find(page), std::string::npos) << "the same page";
        EXPECT_FALSE((*c.m_journalStore)->Pop(record)) << "one copy";
    }
    c.GetProperty()->SetPropertyNumber(PIDXPtr_AsyncMode, 0, -1, 1);
    c.SetJournalCapture(false);
    LONG ext = 0;
    c.Release(&ext);
}

}   // namespace

}   // namespace posprinter2::testing
