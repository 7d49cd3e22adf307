// The inkjet command builder on a property double: the family's slip, layout and setting commands
// with their guards, the replaced common commands, the font select's quality bytes after OCR-B
// (kept by each builder on its own) and the rotated page frame; the information part's one
// exchange of the five texts on a scripted port part.
#include "platform/base/Strings.h"
#include "platform/opos/OposConstants.h"
#include "posprinter/models/inkjet/g9444/CPtrG9444Info.h"
#include "posprinter/models/inkjet/g9444/CPtrG9444Rcmd.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/parts/tests/IoFixture.h"
#include "printerkit/station/StationIds.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace posprinter::testing {

using namespace plat::opos;

using namespace printerkit::testing;
using namespace std::string_literals;
namespace {

// Sets properties on a double, asks a command builder for a command by id, station and up to five
// parameters, and compares the exact bytes; an empty string means that the builder refuses.
// Printer carries the setup of one table row, and apply writes it into the double before the
// builder is asked. The information tests work the other way round: TextIO plays the port, records
// what is sent and registered, and hands back a scripted answer. State that outlives one call
// matters in two places, the font mode a builder remembers and the keys TextIO has stored.
struct Printer {
    LONG receipt = 1, slip = 1, journal = 0;
    LONG bothSides = 0, side = 1;
    // Bit 0x1000 is the one the GS ( B row depends on: with 0x0111 command 4 gives nothing.
    LONG flags = 0x1111;
    LONG quality = 4;          // the quality kind of every station
    LONG settingStation = -1;  // the station whose 0x4002A has bit 0x1, -1 none
};

// The third argument is the station (0 receipt, 1 slip, 2 journal, -1 for a value that belongs to
// no station), so each presence flag must go in under its own station.
void apply(PropertyDouble& property, const Printer& s)
{
    property.SetPropertyNumber(stid::CapPresent, s.receipt, 0, 1);
    property.SetPropertyNumber(pid::CapSlpPresent, s.slip, 1, 1);
    property.SetPropertyNumber(pid::CapJrnPresent, s.journal, 2, 1);
    property.SetPropertyNumber(stid::CapSlpBothSidesPrint, s.bothSides, 1, 1);
    property.SetPropertyNumber(stid::SlpPrintSide, s.side, 1, 1);
    property.SetPropertyNumber(pid::StatusRequests, s.flags, -1, 1);
    // All three stations get the same kind, so a row for command 95 finds it whichever station it
    // asks for.
    for (LONG st = 0; st < 3; ++st) property.SetPropertyNumber(stid::Head, s.quality, st, 1);
    // With -1 the property stays unset on every station, which is what makes command 79 come back
    // empty in the row that uses the plain setup.
    if (s.settingStation >= 0) property.SetPropertyNumber(stid::Paper, 0x1, s.settingStation, 1);
}

TEST(G9444RcmdTest, TheFamilysCommandsAndTheirGuards)
{
    struct Row {
        int line;
        LONG id, station, p1, p2, p3, p4, p5;
        Printer setup;
        CStringEx expected;
        const char* source;
    };
    // The values are positional, in the field order of Printer, so a field added in the middle
    // would shift them: back{1, 1, 0, 1, 2} is a two-sided slip with side 2 selected. No setup has
    // a journal, so the journal rows of commands 51 and 79 also show that these two do not ask for
    // its presence.
    const Printer both{}, receiptOnly{1, 0}, back{1, 1, 0, 1, 2}, twoSided{1, 1, 0, 1, 1}, noFlag{1, 1, 0, 0, 1, 0x0111},
        bidirectional{1, 1, 0, 0, 1, 0x1111, 1}, width{1, 1, 0, 0, 1, 0x1111, 4, 0}, journalWidth{1, 1, 0, 0, 1, 0x1111, 4, 2};
    // Two-byte numbers go out low byte first, and the two bytes after the function letter count
    // what follows them. In the first layout row 600 is 0x0258 and is sent as 58 02, 1000 is
    // 0x03E8 and is sent as E8 03, and the layout kind comes last although it is the first
    // parameter; the count 08 00 covers the 0x30, three two-byte numbers and the kind. Parameters
    // a row does not need are -1.
    const Row rows[] = {
        // The slip commands.
        {__LINE__, 10001, 0, -1, -1, -1, -1, -1, both, bytes({0x1D, 0x28, 0x47, 0x02, 0x00, 0x20, 0x30}), "slip status"},
        {__LINE__, 10001, 0, -1, -1, -1, -1, -1, receiptOnly, {}, "slip status without a slip"},
        {__LINE__, 10002, 0, -1, -1, -1, -1, -1, both, bytes({0x1D, 0x28, 0x47, 0x02, 0x00, 0x50, 0x03}), "insertion mode, receipt"},
        {__LINE__, 10002, 1, -1, -1, -1, -1, -1, both, bytes({0x1D, 0x28, 0x47, 0x02, 0x00, 0x50, 0x04}), "insertion mode, slip"},
        {__LINE__, 10002, 2, -1, -1, -1, -1, -1, both, {}, "insertion mode, journal"},
        {__LINE__, 10002, 1, -1, -1, -1, -1, -1, receiptOnly, {}, "insertion mode on a receipt-only printer"},
        {__LINE__, 10003, 0, -1, -1, -1, -1, -1, both, bytes({0x1D, 0x28, 0x47, 0x02, 0x00, 0x51, 0x30}), "receipt switch"},
        {__LINE__, 10004, 0, 1, -1, -1, -1, -1, both, bytes({0x1D, 0x28, 0x47, 0x02, 0x00, 0x55, 0x31}), "eject forwards"},
        {__LINE__, 68, 0, 0, -1, -1, -1, -1, both, bytes({0x1D, 0x28, 0x47, 0x02, 0x00, 0x55, 0x30}), "68: eject backwards"},
        {__LINE__, 76, 0, -1, -1, -1, -1, -1, both, bytes({0x1D, 0x28, 0x47, 0x02, 0x00, 0x55, 0x30}), "76: eject"},
        {__LINE__, 76, 0, 1, -1, -1, -1, -1, receiptOnly, {}, "eject without a slip"},
        {__LINE__, 78, 0, -1, -1, -1, -1, -1, both, bytes({0x1D, 0x28, 0x47, 0x02, 0x00, 0x52, 0x30}), "feed the inserted slip"},
        {__LINE__, 78, 0, -1, -1, -1, -1, -1, receiptOnly, {}, "feed without a slip"},
        {__LINE__, 70, 0, 1, -1, -1, -1, -1, both, bytes({0x1D, 0x28, 0x47, 0x02, 0x00, 0x30, 0x04}), "front side"},
        {__LINE__, 70, 0, 2, -1, -1, -1, -1, twoSided, bytes({0x1D, 0x28, 0x47, 0x02, 0x00, 0x30, 0x44}), "back side"},
        {__LINE__, 70, 0, 2, -1, -1, -1, -1, both, {}, "back side on a one-sided slip"},
        // The print layout.
        {__LINE__, 10005, 0, 1, 600, 1000, 0, -1, both,
         bytes({0x1D, 0x28, 0x50, 0x08, 0x00, 0x30, 0x58, 0x02, 0xE8, 0x03, 0x00, 0x00, 0x01}), "layout 1, 600, 1000, 0"},
        {__LINE__, 10005, 0, 3, 65535, 1, 65535, -1, both,
         bytes({0x1D, 0x28, 0x50, 0x08, 0x00, 0x30, 0xFF, 0xFF, 0x01, 0x00, 0xFF, 0xFF, 0x03}), "the bounds"},
        {__LINE__, 10005, 0, 4, 600, 1000, 0, -1, both, {}, "layout kind 4"},
        {__LINE__, 10005, 0, 1, 0, 1000, 0, -1, both, {}, "width 0"},
        {__LINE__, 10005, 0, 1, 600, 65536, 0, -1, both, {}, "length above 16 bits"},
        {__LINE__, 10005, 0, 1, 600, 1000, -1, -1, both, {}, "offset -1"},
        // Settings.
        {__LINE__, 10006, 0, -1, -1, -1, -1, -1, both, bytes({0x1D, 0x28, 0x45, 0x02, 0x00, 0x04, 0x08}), "switch 8 asked"},
        {__LINE__, 79, 0, -1, -1, -1, -1, -1, width, bytes({0x1D, 0x28, 0x45, 0x02, 0x00, 0x06, 0x03}), "width asked"},
        {__LINE__, 79, 0, -1, -1, -1, -1, -1, journalWidth, bytes({0x1D, 0x28, 0x45, 0x02, 0x00, 0x06, 0x03}), "journal's bit"},
        {__LINE__, 79, 0, -1, -1, -1, -1, -1, both, {}, "no station reads its width"},
        {__LINE__, 4, 0, -1, -1, -1, -1, -1, both, bytes({0x1D, 0x28, 0x42, 0x05, 0x00, 0x61, 0x31, 0x2C, 0x33, 0x2D}), "GS ( B"},
        {__LINE__, 4, 0, -1, -1, -1, -1, -1, noFlag, {}, "GS ( B without flag 0x1000"},
        // Quality, line start, stations.
        {__LINE__, 95, 0, 1, -1, -1, -1, -1, both, bytes({0x1B, 0x55, 0x01}), "unidirectional on"},
        {__LINE__, 95, 1, 0, -1, -1, -1, -1, both, bytes({0x1B, 0x55, 0x00}), "unidirectional off"},
        {__LINE__, 95, 0, 1, -1, -1, -1, -1, bidirectional, {}, "quality kind 1"},
        {__LINE__, 110, 0, 1, -1, -1, -1, -1, both, bytes({0x1D, 0x54, 0x01}), "line start"},
        {__LINE__, 110, 0, 0, -1, -1, -1, -1, both, bytes({0x1D, 0x54, 0x00}), "line start 0"},
        {__LINE__, 51, 0, -1, -1, -1, -1, -1, both, bytes({0x1B, 0x63, 0x31, 0x02}), "setting station receipt"},
        {__LINE__, 51, 1, -1, -1, -1, -1, -1, both, bytes({0x1B, 0x63, 0x31, 0x04}), "setting station slip front"},
        {__LINE__, 51, 1, -1, -1, -1, -1, -1, back, bytes({0x1B, 0x63, 0x31, 0x40}), "setting station slip back"},
        {__LINE__, 51, 2, -1, -1, -1, -1, -1, both, bytes({0x1B, 0x63, 0x31, 0x01}), "setting station journal"},
        {__LINE__, 51, 0, -1, -1, -1, -1, -1, receiptOnly, {}, "one station"},
        {__LINE__, 50, 1, -1, -1, -1, -1, -1, back, {}, "print station on the back side"},
        // Stations outside 0 to 2 give nothing for any id.
        {__LINE__, 10006, 3, -1, -1, -1, -1, -1, both, {}, "station 3"},
        {__LINE__, 10001, -1, -1, -1, -1, -1, -1, both, {}, "station -1"},
    };
    for (const Row& row : rows) {
        // EXPECT_EQ lets the loop go on after a mismatch, so the trace has to name the table row
        // that failed.
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line << ": " << row.source);
        // A new double for each row keeps one row's properties from satisfying a guard in the
        // next.
        PropertyDouble property;
        // The builder is given the address of this pointer, not the property object itself, so
        // holder is declared before the builder and outlives it.
        CPtrBaseProperty* holder = &property;
        apply(property, row.setup);
        CPtrG9444Rcmd rcmd(&holder);
        EXPECT_EQ(rcmd.GetCommand(row.id, row.station, row.p1, row.p2, row.p3, row.p4, row.p5), row.expected);
    }
}

// The calls form one sequence and their order matters: each expectation depends on the mode the
// same builder selected just before. Quality bytes (ESC U) are added when OCR-B is selected and
// once more by the first selection of another mode after it.
TEST(G9444RcmdTest, LeavingOcrBRestoresTheStationsQualityAndEachBuilderKeepsItsOwnMode)
{
    PropertyDouble property;
    CPtrBaseProperty* holder = &property;
    apply(property, Printer{});
    // The slip gets letter quality 1 and the receipt 0, so the last byte after leaving OCR-B tells
    // which station's value was read.
    property.SetPropertyNumber(PIDXPtr_SlpLetterQuality, 1, 1, 1);
    property.SetPropertyNumber(stid::LetterQuality, 0, 0, 1);
    // Both builders share one property object, so any difference between their answers must come
    // from what each of them remembers.
    CPtrG9444Rcmd first(&holder), second(&holder);

    EXPECT_EQ(first.GetCommand(35, 0, 0), bytes({0x1B, 0x21, 0x00})) << "first use, mode 0: no quality bytes";
    // The 1 after ESC U belongs to OCR-B itself: the same selection on the receipt further down
    // also ends in 1, although the receipt's letter quality is 0.
    EXPECT_EQ(first.GetCommand(35, 1, 2), bytes({0x1B, 0x4D, 0x61, 0x1B, 0x55, 0x01})) << "OCR-B, unidirectional";
    // The second device never selected OCR-B: its mode 0 carries no quality bytes.
    EXPECT_EQ(second.GetCommand(35, 0, 0), bytes({0x1B, 0x21, 0x00}));
    // Mode 0 gave three bytes on first use and gives six here, because this builder is leaving
    // OCR-B; the final 1 is the slip's value.
    EXPECT_EQ(first.GetCommand(35, 1, 0), bytes({0x1B, 0x21, 0x00, 0x1B, 0x55, 0x01})) << "the slip's letter quality";
    // The previous call already left OCR-B, so the quality is not sent a second time.
    EXPECT_EQ(first.GetCommand(35, 0, 1), bytes({0x1B, 0x21, 0x01})) << "no longer after OCR-B";
    EXPECT_EQ(first.GetCommand(35, 0, 2), bytes({0x1B, 0x4D, 0x61, 0x1B, 0x55, 0x01}));
    // OCR-B was selected again one call earlier, so leaving it adds the quality bytes again, this
    // time with the receipt's 0.
    EXPECT_EQ(first.GetCommand(35, 0, 1), bytes({0x1B, 0x21, 0x01, 0x1B, 0x55, 0x00})) << "the receipt's letter quality";
    EXPECT_EQ(first.GetCommand(35, 0, 3), CStringEx{}) << "mode 3";
}

// The common frame is ESC L and ESC W with origin 0, 0 and width 800 (0x0320, sent as 20 03); each
// row then adds the height and, for a rotated page, ESC T with its direction. Length 100 gives 100
// × 360 / 180 = 200, sent as C8 00.
TEST(G9444RcmdTest, TheRotatedPageFrame)
{
    struct Row {
        int line;
        // pageMax limits the length before it is scaled: 2000 is cut to 1000 and then becomes 1000
        // × 360 / 180 = 2000, sent as D0 07. With 0 no frame is built at all.
        LONG rotation, length, pageMax;
        CStringEx expected;
        const char* source;
    };
    // Width 0x40004 × 0x40002 / 0x40000 = 400 × 360 / 180 = 800; height 0x40003 × length / 0x40001.
    const CStringEx frame = bytes({0x1B, 0x4C, 0x1B, 0x57, 0x00, 0x00, 0x00, 0x00, 0x20, 0x03});
    const Row rows[] = {
        {__LINE__, 259, 100, 1000, cat({frame, bytes({0xC8, 0x00, 0x1B, 0x54, 0x32})}), "upside down"},
        {__LINE__, 258, 100, 1000, cat({frame, bytes({0xC8, 0x00, 0x1B, 0x54, 0x31})}), "left"},
        {__LINE__, 257, 100, 1000, cat({frame, bytes({0xC8, 0x00, 0x1B, 0x54, 0x33})}), "right"},
        {__LINE__, 1, 100, 1000, cat({frame, bytes({0xC8, 0x00})}), "normal: no direction"},
        {__LINE__, 259, 2000, 1000, cat({frame, bytes({0xD0, 0x07, 0x1B, 0x54, 0x32})}), "cut to the largest length"},
        {__LINE__, 259, 0, 1000, {}, "length 0"},
        {__LINE__, 259, 100, 0, {}, "no rotated page on the station"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line << ": " << row.source);
        PropertyDouble property;
        CPtrBaseProperty* holder = &property;
        // All of these are set for station 1, the station command 41 is asked for below.
        property.SetPropertyNumber(stid::PageMax, row.pageMax, 1, 1);
        property.SetPropertyNumber(stid::DpiX, 180, 1, 1);
        property.SetPropertyNumber(stid::DpiY, 180, 1, 1);
        property.SetPropertyNumber(stid::BasePitchX, 360, 1, 1);
        property.SetPropertyNumber(stid::BasePitchY, 360, 1, 1);
        property.SetPropertyNumber(stid::LineWidthMax, 400, 1, 1);
        CPtrG9444Rcmd rcmd(&holder);
        EXPECT_EQ(rcmd.GetCommand(41, 1, row.rotation, row.length), row.expected);
    }
}

// A port part that keeps what is sent and registered and answers one text buffer.
class TextIO : public CPtrIO {
public:
    // The base gets null for all six collaborators, so the tests rely on the overrides below to
    // answer.
    TextIO() : CPtrIO(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr) {}
    // Each call is kept in order, so a test can check the first and the last expectation
    // separately.
    void PrepareReply(LONG kind, LONG count) override { prepared.push_back({kind, count}); }
    LONG OutputCommand(const CStringEx& data, const PTR_DATA_INFO& info, LONG*) override
    {
        // The data and its record are pushed together, so records[i] always describes sent[i].
        sent.push_back(data);
        records.push_back(info);
        return 0;
    }
    // A missing answer is reported at once as WAIT_TIMEOUT, without spending the time asked for.
    LONG WaitForReply(DWORD) override { return answers ? 0 : static_cast<LONG>(WAIT_TIMEOUT); }
    void GetReplies(CStringEx& a, CStringEx& b, CStringEx& c) override
    {
        // The scripted text comes back in the first buffer, and the other two are emptied so that
        // nothing the caller had in them passes for a reply.
        a = answer;
        b.clear();
        c.clear();
    }
    LONG IOCtl(DWORD, const char16_t* name, DWORD nameSize, void* value, DWORD valueSize, DWORD*) override
    {
        // nameSize counts bytes and includes the closing NUL: "QV.PrinterID.65" has 15 characters
        // and arrives as 32 bytes, and 32 / 2 - 1 gives 15 again.
        std::u16string key(name, nameSize / 2 - 1);
        // The value is kept as raw bytes, which is why the tests compare it with wide().
        stored[plat::toUtf8(key.c_str())] = std::string(static_cast<const char*>(value), valueSize);
        return 0;
    }

    bool answers = true;
    CStringEx answer;
    std::vector<CStringEx> sent;
    std::vector<PTR_DATA_INFO> records;
    std::vector<std::pair<LONG, LONG>> prepared;
    std::map<std::string, std::string> stored;
};

// The length comes from the view, so NULs inside the text survive; the callers pass std::string
// literals (the s suffix) for the same reason.
CStringEx text(std::string_view t) { return CStringEx(t.data(), static_cast<int>(t.size())); }

// Gives the bytes of the UTF-16 form without a closing NUL, so "1.00" becomes 8 bytes.
std::string wide(const char* t)
{
    std::u16string w;
    // The cast keeps a character above 0x7F from being sign-extended into a wrong UTF-16 unit.
    for (const char* p = t; *p; ++p) w.push_back(static_cast<unsigned char>(*p));
    return std::string(reinterpret_cast<const char*>(w.data()), w.size() * 2);
}

// The members are built in the order they are declared, and several take the address of an earlier
// one, so propertyPtr must stay ahead of rcmd, and rcmdPtr and io ahead of info.
class G9444InfoTest : public ::testing::Test {
protected:
    // The information is only asked for from level 2 on, so this is the starting point and a test
    // lowers it where it needs to.
    void SetUp() override { property.SetPropertyNumber(pid::InfoKind, 2, -1, 1); }
    PropertyDouble property;
    CPtrBaseProperty* propertyPtr = &property;
    CPtrCommonRcmd rcmd{&propertyPtr};
    CPtrCommonRcmd* rcmdPtr = &rcmd;
    TextIO io;
    CPtrG9444Info info{&propertyPtr, &rcmdPtr, &io};
};

TEST_F(G9444InfoTest, TheFiveTextsInOneExchange)
{
    // Each text starts with an underscore and ends with a NUL; the results below come back without
    // either.
    io.answer = text("_TALVO\0_QV-G9444\0_S1\0_X\0_1.00\0"s);
    // Starting from -1 shows that the 0 below was really written by the call.
    LONG ext = -1;
    ASSERT_EQ(info.ReadPrinterInfo(&ext), 0);
    EXPECT_EQ(ext, 0);
    // This must stop the test on failure, since the next lines index the first entry.
    ASSERT_EQ(io.sent.size(), 1u) << "no ID numbers are asked";
    EXPECT_EQ(io.sent[0], bytes({0x1B, 0x3D, 0x01, 0x1D, 0x49, 0x41, 0x1D, 0x49, 0x42, 0x1D, 0x49, 0x43, 0x1D, 0x49,
                                 0x44, 0x1D, 0x49, 0x45}));
    EXPECT_EQ(io.records[0].Control, 520);
    EXPECT_EQ(io.records[0].Options, 848);
    // Five replies are announced first; the last call of the exchange leaves {0, 1} in place.
    EXPECT_EQ(io.prepared.front(), (std::pair<LONG, LONG>{2, 5}));
    EXPECT_EQ(io.prepared.back(), (std::pair<LONG, LONG>{0, 1}));
    std::string t;
    // Number 9 reads the first of the five texts and 13 the fifth.
    EXPECT_EQ(info.GetInfoString(9, t), 0);
    EXPECT_EQ(t, "TALVO");
    EXPECT_EQ(info.GetInfoString(13, t), 0);
    EXPECT_EQ(t, "1.00");
    EXPECT_EQ(io.stored["QV.PrinterID.65"], wide("TALVO"));
    EXPECT_EQ(io.stored["QV.PrinterID.69"], wide("1.00"));
    LONG number = -1;
    EXPECT_EQ(info.GetInfoNumber(1, &number), plat::opos::OPOS_E_ILLEGAL) << "no model number was asked";
}

// Level 1 succeeds without sending anything; at level 2 an incomplete answer and no answer at all
// end in the same error pair.
TEST_F(G9444InfoTest, NothingAskedBelowLevel2AndUnusableAnswers)
{
    property.SetPropertyNumber(pid::InfoKind, 1, -1, 1);
    LONG ext = -1;
    EXPECT_EQ(info.ReadPrinterInfo(&ext), 0);
    EXPECT_TRUE(io.sent.empty());

    property.SetPropertyNumber(pid::InfoKind, 2, -1, 1);
    io.answer = text("_TALVO\0_QV-G9444\0_S1"s);   // the third text has no NUL
    EXPECT_EQ(info.ReadPrinterInfo(&ext), plat::opos::OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, 10007);
    // A failed read does not take back what was already registered: the complete first text is
    // stored, while the fifth, which never came, has no key.
    EXPECT_EQ(io.stored["QV.PrinterID.65"], wide("TALVO")) << "the first key stays registered";
    EXPECT_EQ(io.stored.count("QV.PrinterID.69"), 0u);

    io.answers = false;
    EXPECT_EQ(info.ReadPrinterInfo(&ext), plat::opos::OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, 10007);
}

}   // namespace
}   // namespace posprinter::testing
