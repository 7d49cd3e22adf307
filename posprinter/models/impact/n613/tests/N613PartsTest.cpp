// The N613 command builder and information part: the bytes of every id the family builds and
// their guards on a property double, and the loaded-font and firmware-version reads on a scripted
// port part (the requests, the replies kept, an unterminated or missing reply, a failed send).
#include "platform/opos/OposConstants.h"
#include "posprinter/models/impact/common/CPtrN613Parts.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/parts/tests/IoFixture.h"
#include "printerkit/station/StationIds.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace posprinter::testing {

using namespace printerkit::testing;
namespace {

using namespace plat::opos;

const CStringEx kEnter = bytes({0x1D, 0x28, 0x45, 0x03, 0x00, 0x01, 0x49, 0x4E});
const CStringEx kLeave = bytes({0x1D, 0x28, 0x45, 0x04, 0x00, 0x02, 0x4F, 0x55, 0x54});

struct Printer {
    LONG settingStation = -1;   // the station whose 0x4002A has bit 0x1, -1 none
    LONG notify = 1, multiByte = 1, markFeed = 1;
};

TEST(N613RcmdTest, TheFamilysCommandsAndTheirGuards)
{
    struct Row {
        int line;
        LONG id, station, p1, p2, p3, p4, p5;
        Printer setup;
        CStringEx expected;
        const char* source;
    };
    const Printer none{}, paper{0}, journal{2}, quiet{-1, 0}, kanji{-1, 1, 3}, two{-1, 1, 2}, noMark{-1, 1, 1, 0};
    const Row rows[] = {
        // 37: ESC ! n, FS ! k on the multi-byte models.
        {__LINE__, 37, 0, 1, 0, 0, 2, 1, none, bytes({0x1B, 0x21, 0x11}), "emphasis, double height"},
        {__LINE__, 37, 0, 1, 0, 0, 2, 1, two, bytes({0x1B, 0x21, 0x11, 0x1C, 0x21, 0x08}), "0x10006 2: FS ! too"},
        {__LINE__, 37, 0, 0, 1, 1, 2, 2, kanji, bytes({0x1B, 0x21, 0xB8, 0x1C, 0x21, 0x8C}), "all bits, 0x10006 3"},
        {__LINE__, 37, 0, 0, 0, 0, 1, 1, none, bytes({0x1B, 0x21, 0x00}), "plain"},
        {__LINE__, 37, 0, 0, 0, 0, 3, 1, none, {}, "height above the station's limit"},
        {__LINE__, 37, 0, 0, 0, 0, 1, 3, none, {}, "width above the station's limit"},
        {__LINE__, 37, 0, 0, 0, 0, 0, 1, none, {}, "height 0"},
        // 79 and 81: customized value 3.
        {__LINE__, 79, 0, -1, -1, -1, -1, -1, paper, bytes({0x1D, 0x28, 0x45, 0x02, 0x00, 0x06, 0x03}), "width request"},
        {__LINE__, 79, 0, -1, -1, -1, -1, -1, journal, bytes({0x1D, 0x28, 0x45, 0x02, 0x00, 0x06, 0x03}), "journal's bit"},
        {__LINE__, 79, 0, -1, -1, -1, -1, -1, none, {}, "no station reads its width"},
        {__LINE__, 81, 0, 0, -1, -1, -1, -1, paper, cat({kEnter, bytes({0x1D, 0x28, 0x45, 0x04, 0x00, 0x05, 0x03, 0x05, 0x00}), kLeave}), "76 mm"},
        {__LINE__, 81, 0, 1, -1, -1, -1, -1, paper, cat({kEnter, bytes({0x1D, 0x28, 0x45, 0x04, 0x00, 0x05, 0x03, 0x04, 0x00}), kLeave}), "69.5 mm"},
        {__LINE__, 81, 0, 2, -1, -1, -1, -1, paper, cat({kEnter, bytes({0x1D, 0x28, 0x45, 0x04, 0x00, 0x05, 0x03, 0x02, 0x00}), kLeave}), "57.5 mm"},
        {__LINE__, 81, 0, 3, -1, -1, -1, -1, paper, {}, "index 3"},
        {__LINE__, 81, 0, 0, -1, -1, -1, -1, none, {}, "no width setting"},
        // 80 and 82: the power-on notification.
        {__LINE__, 80, 0, -1, -1, -1, -1, -1, none, bytes({0x1D, 0x49, 0x71}), "GS I q"},
        {__LINE__, 80, 0, -1, -1, -1, -1, -1, quiet, {}, "0x10007 0"},
        {__LINE__, 82, 0, -1, -1, -1, -1, -1, none,
         bytes({0x1C, 0x7C, 0x7F, 0x0D, 0x01, 0xFE, 0x80, 0x00, 0x00, 0x1D, 0x28, 0x43, 0x06, 0x00, 0x00, 0x01, 0x80,
                0x23, 0x34, 0x42, 0x1C, 0x7C, 0x7F, 0x0D, 0x02, 0xFD, 0x01, 0x00, 0x00}),
         "the record write with 'B'"},
        {__LINE__, 82, 0, 58, -1, -1, -1, -1, none,
         bytes({0x1C, 0x7C, 0x7F, 0x0D, 0x01, 0xFE, 0x80, 0x00, 0x00, 0x1D, 0x28, 0x43, 0x06, 0x00, 0x00, 0x01, 0x80,
                0x23, 0x34, 0x42, 0x1C, 0x7C, 0x7F, 0x0D, 0x02, 0xFD, 0x01, 0x00, 0x00}),
         "'B' whatever p1"},
        {__LINE__, 82, 0, -1, -1, -1, -1, -1, quiet, {}, "0x10007 0"},
        // 86: the mark feed.
        {__LINE__, 86, 0, 1, -1, -1, -1, -1, none, bytes({0x1C, 0x28, 0x4C, 0x02, 0x00, 0x42, 0x31}), "type 1"},
        {__LINE__, 86, 0, 2, -1, -1, -1, -1, none, bytes({0x1C, 0x28, 0x4C, 0x02, 0x00, 0x42, 0x31}), "type 2"},
        {__LINE__, 86, 0, 4, -1, -1, -1, -1, none, {}, "type 4"},
        {__LINE__, 86, 0, 1, -1, -1, -1, -1, noMark, {}, "no mark feed"},
        // 119 to 124.
        {__LINE__, 119, 0, -1, -1, -1, -1, -1, quiet, bytes({0x1D, 0x28, 0x45, 0x02, 0x00, 0x04, 0x08}), "switch 8 asked"},
        {__LINE__, 120, 0, 1, -1, -1, -1, -1, none,
         cat({kEnter, bytes({0x1D, 0x28, 0x45, 0x0A, 0x00, 0x03, 0x08, 0x32, 0x32, 0x32, 0x32, 0x32, 0x32, 0x31, 0x32}), kLeave}),
         "seventh position 1, the others kept"},
        {__LINE__, 120, 0, 0, -1, -1, -1, -1, none,
         cat({kEnter, bytes({0x1D, 0x28, 0x45, 0x0A, 0x00, 0x03, 0x08, 0x32, 0x32, 0x32, 0x32, 0x32, 0x32, 0x30, 0x32}), kLeave}),
         "seventh position 0"},
        {__LINE__, 120, 0, 2, -1, -1, -1, -1, none, {}, "switch 8 with 2"},
        {__LINE__, 121, 0, -1, -1, -1, -1, -1, quiet, bytes({0x1C, 0x7C, 0x7F, 0x0D, 0x01, 0xFE, 0x80, 0x00, 0x00}), "enter"},
        {__LINE__, 122, 1, -1, -1, -1, -1, -1, quiet, bytes({0x1C, 0x7C, 0x7F, 0x0D, 0x02, 0xFD, 0x01, 0x00, 0x00}), "leave"},
        {__LINE__, 123, 0, 0x80, 0x23, 0x34, -1, -1, none, bytes({0x1D, 0x28, 0x43, 0x05, 0x00, 0x00, 0x02, 0x80, 0x23, 0x34}), "record asked"},
        {__LINE__, 123, 0, 0, 0x20, 0x7E, -1, -1, none, bytes({0x1D, 0x28, 0x43, 0x05, 0x00, 0x00, 0x02, 0x00, 0x20, 0x7E}), "area 0, the key's bounds"},
        {__LINE__, 123, 0, 0x80, 0x1F, 0x34, -1, -1, none, {}, "key byte 0x1F"},
        {__LINE__, 123, 0, 0x80, 0x23, 0x7F, -1, -1, none, {}, "key byte 0x7F"},
        {__LINE__, 123, 0, 0x40, 0x23, 0x34, -1, -1, none, {}, "area 0x40"},
        {__LINE__, 124, 0, 0x80, 0x23, 0x34, 0x42, -1, none,
         bytes({0x1D, 0x28, 0x43, 0x06, 0x00, 0x00, 0x01, 0x80, 0x23, 0x34, 0x42}), "record stored"},
        {__LINE__, 124, 0, 0x80, 0x23, 0x1F, 0x42, -1, none, {}, "store with key byte 0x1F"},
        // Stations outside 0 to 2 give nothing for any id.
        {__LINE__, 119, 3, -1, -1, -1, -1, -1, none, {}, "station 3"},
        {__LINE__, 80, -1, -1, -1, -1, -1, -1, none, {}, "station -1"},
        {__LINE__, 124, -1, 0x80, 0x23, 0x34, 0x42, -1, none, {}, "station -1, a family id"},
        // The common line start stays.
        {__LINE__, 110, 0, 1, -1, -1, -1, -1, none, bytes({0x1B, 0x64, 0x01}), "ESC d 1"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line << ": " << row.source);
        PropertyDouble property;
        CPtrBaseProperty* holder = &property;
        const Printer& s = row.setup;
        if (s.settingStation >= 0) property.SetPropertyNumber(stid::Paper, 0x1, s.settingStation, 1);
        property.SetPropertyNumber(pid::MemorySwitch, s.notify, -1, 1);
        property.SetPropertyNumber(pid::MultiByteCommands, s.multiByte, -1, 1);
        property.SetPropertyNumber(pid::ModelId, 13, -1, 1);
        property.SetPropertyNumber(stid::CapRecMarkFeed, s.markFeed, 0, 1);
        for (LONG st = 0; st < 3; ++st) {
            property.SetPropertyNumber(stid::FontWidthMax, 2, st, 1);
            property.SetPropertyNumber(stid::FontHeightMax, 2, st, 1);
        }
        CPtrN613Rcmd rcmd(&holder);
        EXPECT_EQ(rcmd.GetCommand(row.id, row.station, row.p1, row.p2, row.p3, row.p4, row.p5), row.expected);
    }
}

TEST(N613TextTest, Gb18030CharactersOneByOne)
{
    struct Row {
        int line;
        LONG gb18030;
        CStringEx run;
        LONG column, result;
        const char* source;
    };
    const Row rows[] = {
        {__LINE__, 1, bytes({0x81, 0x30, 0x81, 0x30}), 24, 0, "one four-byte character, double width"},
        {__LINE__, 1, bytes({0x81, 0x40, 0x41}), 36, 0, "a two-byte character and a single byte"},
        {__LINE__, 1, bytes({0x81, 0x30, 0x81, 0x41}), 48, 0, "no four bytes: two single bytes, then a pair"},
        {__LINE__, 1, bytes({0x41, 0x0A, 0x42}), 24, OPOS_E_ILLEGAL, "a control byte is reported and skipped"},
        {__LINE__, 0, bytes({0x81, 0x30, 0x81, 0x30}), 48, 0, "GB18030 mode off: the common tests, four bytes"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line << ": " << row.source);
        PropertyDouble property;
        CPtrBaseProperty* propertyPtr = &property;
        property.SetPropertyNumber(8548, 11, -1, 1);   // CapCharacterSet: multi-byte
        property.SetPropertyNumber(8002, 936, -1, 1);
        property.SetPropertyNumber(pid::Gb18030, row.gb18030, -1, 1);
        property.SetPropertyNumber(stid::FontCellWidth, 12, 0, 1);
        property.SetPropertyNumber(stid::FontDualCellWidth, 24, 0, 1);
        CPtrN613Rcmd rcmd(&propertyPtr);
        CPtrCommonRcmd* rcmdPtr = &rcmd;
        CPtrN613Text text(&propertyPtr, &rcmdPtr, nullptr, nullptr);
        PTR_DATA_INFO info;
        info.Station = 0;
        info.Control = txf::OneLine;
        PtrTextAttributes attr;
        CStringEx out;
        EXPECT_EQ(text.ComposeLine(ByteSpan(row.run.data(), row.run.size()), out, info, attr), row.result);
        EXPECT_EQ(text.GetColumn(), row.column);
        EXPECT_EQ(out, row.run) << "the bytes go out as they are";
    }
}

// A port part that answers every send from a script.
class ScriptedIO : public CPtrIO {
public:
    ScriptedIO() : CPtrIO(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr) {}
    void PrepareReply(LONG kind, LONG count) override
    {
        prepared.push_back(std::to_string(kind) + " " + std::to_string(count));
    }
    LONG OutputCommand(const CStringEx& data, const PTR_DATA_INFO& info, LONG* ext) override
    {
        sends.push_back(data);
        records.push_back(info);
        if (sendFails && sends.size() == sendFails) {
            *ext = 0;
            return OPOS_E_OFFLINE;
        }
        current = replies.empty() ? std::make_pair(false, CStringEx()) : replies.front();
        if (!replies.empty()) replies.pop_front();
        return 0;
    }
    LONG WaitForReply(DWORD) override { return current.first ? 0 : static_cast<LONG>(WAIT_TIMEOUT); }
    void GetReplies(CStringEx& a, CStringEx& b, CStringEx& c) override
    {
        a = current.second;
        b.clear();
        c = current.second;
    }
    // The texts handed to the device core's value store, as "key=text".
    LONG IOCtl(DWORD code, const char16_t* key, DWORD, void* value, DWORD bytes, DWORD*) override
    {
        if (code == CSoPort::IoSetText && key && value)
            stored.push_back(std::u16string(key) + u"=" +
                             std::u16string(static_cast<const char16_t*>(value), bytes / sizeof(char16_t)));
        return 0;
    }

    std::deque<std::pair<bool, CStringEx>> replies;
    std::pair<bool, CStringEx> current;
    std::vector<CStringEx> sends;
    std::vector<PTR_DATA_INFO> records;
    std::vector<std::string> prepared;
    std::vector<std::u16string> stored;
    size_t sendFails = 0;   // the number of the send that fails, 0 none
};

CStringEx textReply(const char* t, bool terminated = true)
{
    CStringEx out{'_'};
    for (const char* p = t; *p; ++p) out.push_back(static_cast<BYTE>(*p));
    if (terminated) out.push_back(0);
    return out;
}

TEST(N613MltInfoTest, FontAndFirmwareTextsAfterTheNumbers)
{
    struct Row {
        int line;
        LONG requestLevel;
        std::vector<std::pair<bool, CStringEx>> textReplies;
        size_t sendFails;
        LONG result, ext;
        size_t sends;
        const char* source;
    };
    const Row rows[] = {
        {__LINE__, 1, {{true, textReply("CHINA GB18030")}, {true, textReply("3.060 R-CMD")}}, 0, OPOS_SUCCESS, 0, 4,
         "both texts"},
        {__LINE__, 2, {{true, textReply("CHINA GB18030")}, {true, textReply("3.060 R-CMD")}}, 0, OPOS_SUCCESS, 0, 4,
         "level 2 reads the same"},
        {__LINE__, 1, {{true, textReply("CHINA GB18030", false)}}, 0, OPOS_E_ILLEGAL, OPOS_EX_NO_REPLY, 3,
         "font reply without its NUL"},
        {__LINE__, 1, {{true, textReply("CHINA GB18030")}, {false, {}}}, 0, OPOS_E_ILLEGAL, OPOS_EX_NO_REPLY, 4,
         "no firmware reply in time"},
        {__LINE__, 1, {{true, textReply("CHINA GB18030")}}, 4, OPOS_E_OFFLINE, 0, 4, "the firmware request fails"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line << ": " << row.source);
        PropertyDouble property;
        CPtrBaseProperty* propertyPtr = &property;
        property.SetPropertyNumber(pid::InfoKind, row.requestLevel, -1, 1);
        property.SetPropertyNumber(pid::ModelId, 13, -1, 1);
        CPtrN613Rcmd rcmd(&propertyPtr);
        CPtrCommonRcmd* rcmdPtr = &rcmd;
        ScriptedIO io;
        io.sendFails = row.sendFails;
        io.replies.push_back({true, bytes({0x0D, 0x02, 0x41})});   // model, type, version
        io.replies.push_back({true, bytes({0x05})});               // GS I 4
        for (const auto& r : row.textReplies) io.replies.push_back(r);
        CPtrN613MltInfo info(&propertyPtr, &rcmdPtr, &io);
        LONG ext = -1;
        EXPECT_EQ(info.ReadPrinterInfo(&ext), row.result);
        EXPECT_EQ(ext, row.ext);
        ASSERT_EQ(io.sends.size(), row.sends);
        EXPECT_EQ(io.sends[2], bytes({0x1B, 0x3D, 0x01, 0x1D, 0x49, 0x45})) << "the loaded font";
        if (row.sends > 3) {
            EXPECT_EQ(io.sends[3], bytes({0x1B, 0x3D, 0x01, 0x1D, 0x49, 0x41})) << "the firmware";
        }
        EXPECT_EQ(io.records[2].Control, 520);
        EXPECT_EQ(io.records[2].Options, 848);
        EXPECT_EQ(io.prepared[3], "2 1");
        EXPECT_EQ(io.prepared.back(), "0 1");
        std::string text;
        if (row.result != OPOS_SUCCESS) {
            EXPECT_EQ(info.GetInfoString(13, text), OPOS_E_ILLEGAL) << "not read";
            continue;
        }
        EXPECT_EQ(info.GetInfoString(13, text), OPOS_SUCCESS);
        EXPECT_EQ(text, "CHINA GB18030");
        EXPECT_EQ(info.GetInfoString(9, text), OPOS_SUCCESS);
        EXPECT_EQ(text, "3.060 R-CMD");
        EXPECT_EQ(io.stored, (std::vector<std::u16string>{u"QV.PrinterID.69=CHINA GB18030", u"QV.PrinterID.65=3.060 R-CMD"}));
        LONG model = 0;
        EXPECT_EQ(info.GetInfoNumber(1, &model), OPOS_SUCCESS);
        EXPECT_EQ(model, 0x0D);
    }
}

}   // namespace
}   // namespace posprinter::testing
