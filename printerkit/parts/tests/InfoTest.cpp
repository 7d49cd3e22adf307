// The printer information part on a scripted port part: what each query sends and prepares, how
// replies become numbers and texts, what goes to the value store, and the unusable replies.
#include "printerkit/parts/CPtrCommonInfo.h"

#include "printerkit/devcore/DevicePort.h"
#include "platform/base/Strings.h"
#include "platform/opos/OposConstants.h"
#include "printerkit/parts/CPtrCommonRcmd.h"
#include "printerkit/parts/CPtrIO.h"
#include "printerkit/devcore/tests/PropertyDouble.h"
#include "printerkit/parts/PtrPropertyIds.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace printerkit::testing {
namespace {

using namespace plat::opos;

std::string hex(const CStringEx& b)
{
    static const char* d = "0123456789ABCDEF";
    std::string s;
    for (BYTE c : b) {
        if (!s.empty()) s += ' ';
        s += d[c >> 4];
        s += d[c & 15];
    }
    return s;
}

CStringEx bytes(std::initializer_list<int> list)
{
    CStringEx s;
    for (int b : list) s.push_back(static_cast<BYTE>(b));
    return s;
}

CStringEx text(std::string_view t) { return CStringEx(t.data(), static_cast<int>(t.size())); }

// What the printer answers to one send: whether the wait succeeds, and the three buffers.
struct Reply {
    bool arrives = true;
    CStringEx first, second, third;
};

// A port part that logs every call and answers from a script.
class ScriptedIO : public CPtrIO {
public:
    ScriptedIO() : CPtrIO(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr) {}
    void PrepareReply(LONG kind, LONG count) override
    {
        log.push_back("prepare " + std::to_string(kind) + " " + std::to_string(count));
    }
    LONG OutputCommand(const CStringEx& data, const PTR_DATA_INFO& info, LONG* ext) override
    {
        log.push_back("send " + hex(data));
        records.push_back(info);
        if (sendRc != 0) {
            *ext = sendExt;
            return sendRc;
        }
        current = replies.empty() ? Reply{false, {}, {}, {}} : replies.front();
        if (!replies.empty()) replies.pop_front();
        return 0;
    }
    LONG WaitForReply(DWORD ms) override
    {
        log.push_back("wait " + std::to_string(ms));
        return current.arrives ? 0 : static_cast<LONG>(WAIT_TIMEOUT);
    }
    void GetReplies(CStringEx& a, CStringEx& b, CStringEx& c) override
    {
        a = current.first;
        b = current.second;
        c = current.third;
    }
    LONG GetPortProperty(LONG id, LONG* value) override
    {
        *value = id == 7 ? port7 : 0;
        return 0;
    }
    LONG IOCtl(DWORD code, const char16_t* name, DWORD nameSize, void* value, DWORD valueSize,
               DWORD*) override
    {
        std::u16string key(name, nameSize / 2);
        stored[plat::toUtf8(key.c_str())] = std::string(1, code == CSoPort::IoSetNumber ? 'n' : 't') + ":" +
            std::to_string(nameSize) + ":" + std::string(static_cast<const char*>(value), valueSize);
        return 0;
    }
    std::vector<std::string> Sends() const
    {
        std::vector<std::string> s;
        for (const auto& l : log)
            if (l.rfind("send", 0) == 0) s.push_back(l.substr(5));
        return s;
    }

    std::vector<std::string> log;
    std::vector<PTR_DATA_INFO> records;
    std::deque<Reply> replies;
    Reply current;
    LONG sendRc = 0, sendExt = 0, port7 = 0;
    std::map<std::string, std::string> stored;
};

std::string storedNumber(DWORD v)
{
    return std::string("n") + ":30:" + std::string(reinterpret_cast<char*>(&v), 4);
}
std::string storedText(const char* t)
{
    std::u16string w;
    for (const char* p = t; *p; ++p) w.push_back(static_cast<unsigned char>(*p));
    return std::string("t") + ":32:" + std::string(reinterpret_cast<const char*>(w.data()), w.size() * 2);
}

class InfoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        propertyPtr = &property;
        rcmd = std::make_unique<CPtrCommonRcmd>(&propertyPtr);
        rcmdPtr = rcmd.get();
        info = std::make_unique<CPtrCommonInfo>(&propertyPtr, &rcmdPtr, &io);
    }
    void level(LONG v) { property.SetPropertyNumber(pid::InfoKind, v, -1, 1); }
    LONG number(LONG type)
    {
        LONG v = -99;
        EXPECT_EQ(info->GetInfoNumber(type, &v), 0) << type;
        return v;
    }
    std::string infoText(LONG type)
    {
        std::string t = "untouched";
        EXPECT_EQ(info->GetInfoString(type, t), 0) << type;
        return t;
    }

    PropertyDouble property;
    CPtrBaseProperty* propertyPtr = nullptr;
    std::unique_ptr<CPtrCommonRcmd> rcmd;
    CPtrCommonRcmd* rcmdPtr = nullptr;
    ScriptedIO io;
    std::unique_ptr<CPtrCommonInfo> info;
};

const Reply kIds{true, {}, {}, bytes({0x20, 0x02, 0x05})};
const Reply kId4{true, {}, {}, bytes({0x30, 0x41})};
const Reply kTexts{true, text(std::string("_ACME\0_RC-80T\0_SER1\0_X\0_FW1.0\0_P\0", 34)), {}, {}};

// The query table: the requests after ESC = 1, the reply kind and count, the output record, and
// how the query leaves the reply kind.
TEST_F(InfoTest, QueryTable)
{
    struct Row {
        const char* what;
        LONG level, port7;
        std::function<LONG(CPtrCommonInfo&, LONG*)> run;
        Reply reply;
        std::vector<std::string> log;
        PTR_DATA_INFO record;
    } rows[] = {
        /* 0: ID bytes, record -1 -2 1 0x208 -1 0 0x350 0 */
        {"QueryPrinterIds",
         1,
         0,
         [](CPtrCommonInfo& i, LONG* e) { return i.QueryPrinterIds(e); },
         kIds,
         {"prepare 1 3", "send 1B 3D 01 1D 49 01 1D 49 02 1D 49 03", "wait 5000", "prepare 0 1"},
         {-1, -2, 1, 0x208, -1, 0, 0x350, 0}},
        /* 1: GS I 4 keeps its reply kind */
        {"QueryPrinterId4",
         1,
         0,
         [](CPtrCommonInfo& i, LONG* e) { return i.QueryPrinterId4(e); },
         kId4,
         {"prepare 3 1", "send 1B 3D 01 1D 49 04", "wait 5000"},
         {-1, -2, 1, 0x208, -1, 0, 0x350, 0}},
        /* 2: six texts, only at level 2 */
        {"QueryPrinterTexts",
         2,
         0,
         [](CPtrCommonInfo& i, LONG* e) { return i.QueryPrinterTexts(e); },
         kTexts,
         {"prepare 2 6", "send 1B 3D 01 1D 49 41 1D 49 42 1D 49 43 1D 49 44 1D 49 45 1D 49 70", "wait 5000",
          "prepare 0 1"},
         {-1, -2, 1, 0x208, -1, 0, 0x350, 0}},
        /* 3: extended information, asked even at level 0; keeps its reply kind */
        {"QueryExtendedInfo",
         0,
         0,
         [](CPtrCommonInfo& i, LONG* e) { return i.QueryExtendedInfo(e); },
         Reply{true, {}, bytes({0x5F, 0x00, '0', '0', '5', 0}), {}},
         {"prepare 6 1", "send 1B 3D 01 10 14 12 12 00", "wait 5000"},
         {-1, -2, 1, 8, -1, 0, 0x50, 0}},
        /* 4: port property 7 at 1 widens the options to 0x1050 */
        {"QueryExtendedInfo port 7",
         0,
         1,
         [](CPtrCommonInfo& i, LONG* e) { return i.QueryExtendedInfo(e); },
         Reply{true, {}, bytes({0x5F, 0x00, '0', '0', '5', 0}), {}},
         {"prepare 6 1", "send 1B 3D 01 10 14 12 12 00", "wait 5000"},
         {-1, -2, 1, 8, -1, 0, 0x1050, 0}},
        /* 5: extended model id, record -2 -2 ... */
        {"QueryExtendedModelId",
         1,
         0,
         [](CPtrCommonInfo& i, LONG* e) {
             LONG m = 0;
             return i.QueryExtendedModelId(&m, e);
         },
         Reply{true, {}, {}, text("=$7")},
         {"prepare 9 1", "send 1B 3D 01 1D 49 24", "wait 5000", "prepare 0 1"},
         {-2, -2, 1, 0x208, -1, 0, 0x350, 0}},
        /* 6..8: the level keeps the ID queries from being sent */
        {"QueryPrinterIds level 0",
         0,
         0,
         [](CPtrCommonInfo& i, LONG* e) { return i.QueryPrinterIds(e); },
         kIds,
         {},
         {}},
        {"QueryPrinterId4 level 0",
         0,
         0,
         [](CPtrCommonInfo& i, LONG* e) { return i.QueryPrinterId4(e); },
         kId4,
         {},
         {}},
        {"QueryPrinterTexts level 1",
         1,
         0,
         [](CPtrCommonInfo& i, LONG* e) { return i.QueryPrinterTexts(e); },
         kTexts,
         {},
         {}},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        SetUp();
        io.log.clear();
        io.records.clear();
        io.replies = {rows[i].reply};
        io.port7 = rows[i].port7;
        level(rows[i].level);
        LONG ext = -1;
        EXPECT_EQ(rows[i].run(*info, &ext), 0) << "row " << i << " " << rows[i].what;
        EXPECT_EQ(ext, 0) << "row " << i;
        EXPECT_EQ(io.log, rows[i].log) << "row " << i << " " << rows[i].what;
        if (!rows[i].log.empty()) {
            ASSERT_EQ(io.records.size(), 1u) << "row " << i;
            const PTR_DATA_INFO& r = io.records[0];
            const PTR_DATA_INFO& e = rows[i].record;
            EXPECT_EQ(std::vector<LONG>({r.Station, r.SecondStation, r.Rotation, r.Control, r.OutputId,
                                         r.Reserved, r.Options, r.DummySize}),
                      std::vector<LONG>({e.Station, e.SecondStation, e.Rotation, e.Control, e.OutputId,
                                         e.Reserved, e.Options, e.DummySize}))
                << "row " << i;
        }
    }
}

TEST_F(InfoTest, ReadPrinterInfoNumbersTextsAndStore)
{
    level(2);
    io.replies = {Reply{true, {}, {}, bytes({0x01, 0x4F, 0x07})}, Reply{true, {}, {}, text("=$42")}, kId4,
                  kTexts};
    LONG ext = -1;
    ASSERT_EQ(info->ReadPrinterInfo(&ext), 0);
    EXPECT_EQ(ext, 0);
    // A model byte of 1 asks GS I 36 in between; "=$42" is model 42.
    EXPECT_EQ(io.Sends(),
              (std::vector<std::string>{"1B 3D 01 1D 49 01 1D 49 02 1D 49 03", "1B 3D 01 1D 49 24",
                                        "1B 3D 01 1D 49 04",
                                        "1B 3D 01 1D 49 41 1D 49 42 1D 49 43 1D 49 44 1D 49 45 1D 49 70"}));
    EXPECT_EQ(number(1), 42);
    for (LONG n = 2; n <= 6; ++n) EXPECT_EQ(number(n), 1) << n;   // 0x4F: bits 0 1 2 3 6
    EXPECT_EQ(number(7), 7);
    EXPECT_EQ(number(8), 0x41);   // the last byte of the GS I 4 reply
    EXPECT_EQ(infoText(9), "ACME");
    EXPECT_EQ(infoText(10), "RC-80T");
    EXPECT_EQ(infoText(13), "FW1.0");
    EXPECT_EQ(infoText(14), "P");
    EXPECT_EQ(infoText(16), "untouched");
    EXPECT_EQ(io.stored["QV.PrinterID.2"], storedNumber(0x4F));
    EXPECT_EQ(io.stored["QV.PrinterID.65"], storedText("ACME"));
    EXPECT_EQ(io.stored["QV.PrinterID.69"], storedText("FW1.0"));
    // Type 15 is the extended information, not read yet.
    std::string t;
    EXPECT_EQ(info->GetInfoString(15, t), OPOS_E_ILLEGAL);
}

TEST_F(InfoTest, LevelsDecideWhatIsAskedAndAnswered)
{
    // Level 1: no text requests, the texts answer empty.
    level(1);
    io.replies = {kIds, kId4};
    LONG ext = 0;
    ASSERT_EQ(info->ReadPrinterInfo(&ext), 0);
    EXPECT_EQ(io.Sends().size(), 2u);
    EXPECT_EQ(number(1), 0x20);
    EXPECT_EQ(infoText(9), "");

    // Level 0: nothing is sent, the read succeeds, yet the answers are refused and number 8 stays -1.
    SetUp();
    io.log.clear();
    level(0);
    ASSERT_EQ(info->ReadPrinterInfo(&ext), 0);
    EXPECT_TRUE(io.log.empty());
    LONG v = 5;
    EXPECT_EQ(info->GetInfoNumber(8, &v), OPOS_E_ILLEGAL);
    EXPECT_EQ(v, 5);
    level(1);
    EXPECT_EQ(number(8), -1);
}

TEST_F(InfoTest, UnusableReplies)
{
    struct Row {
        const char* what;
        std::vector<Reply> replies;
        LONG sendRc, sendExt;
        LONG rc, ext;
    } rows[] = {
        /* 0 */ {"status bits in the model byte",
                 {Reply{true, {}, {}, bytes({0x10, 0x02, 0x05})}},
                 0,
                 0,
                 106,
                 10007},
        /* 1 */
        {"status bits in the type byte", {Reply{true, {}, {}, bytes({0x20, 0x82, 0x05})}}, 0, 0, 106, 10007},
        /* 2 */
        {"status bits in the version byte",
         {Reply{true, {}, {}, bytes({0x20, 0x02, 0x90})}},
         0,
         0,
         106,
         10007},
        /* 3 */ {"no reply in time", {Reply{false, {}, {}, {}}}, 0, 0, 106, 10007},
        /* 4 */ {"send refused", {}, 113, 0, 113, 0},
        /* 5 */ {"send fails with its code", {}, 111, 10002, 111, 10002},
        /* 6 */
        {"model-id reply without =$",
         {Reply{true, {}, {}, bytes({0x01, 0x02, 0x05})}, Reply{true, {}, {}, text("42")}},
         0,
         0,
         106,
         10007},
        /* 7 */
        {"model-id reply too short",
         {Reply{true, {}, {}, bytes({0x01, 0x02, 0x05})}, Reply{true, {}, {}, text("=$")}},
         0,
         0,
         106,
         10007},
        /* 8: the ID reply shorter than its three bytes */
        {"two ID bytes", {Reply{true, {}, {}, bytes({0x20, 0x02})}}, 0, 0, 106, 10007},
        /* 9: GS I 4 answered with nothing */
        {"empty GS I 4 reply", {kIds, Reply{true, {}, {}, {}}}, 0, 0, 106, 10007},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        SetUp();
        io.log.clear();
        level(1);
        io.replies.assign(rows[i].replies.begin(), rows[i].replies.end());
        io.sendRc = rows[i].sendRc;
        io.sendExt = rows[i].sendExt;
        LONG ext = -1;
        EXPECT_EQ(info->ReadPrinterInfo(&ext), rows[i].rc) << "row " << i << " " << rows[i].what;
        EXPECT_EQ(ext, rows[i].ext) << "row " << i;
        EXPECT_EQ(io.log.back(), "prepare 0 1") << "row " << i;   // the reply kind is handed back
        LONG v = 0;
        EXPECT_EQ(info->GetInfoNumber(1, &v), OPOS_E_ILLEGAL) << "row " << i;   // never read
    }
}

TEST_F(InfoTest, TextReplies)
{
    // A buffer with no NUL after the second text: 9 and 10 taken, "QV.PrinterID.65" stored, 106/10007.
    level(2);
    LONG ext = 0;
    io.replies = {Reply{true, text(std::string("_AB\0_CD\0_EF", 11)), {}, {}}};
    EXPECT_EQ(info->QueryPrinterTexts(&ext), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, OPOS_EX_NO_REPLY);
    EXPECT_EQ(io.stored["QV.PrinterID.65"], storedText("AB"));
    EXPECT_EQ(io.stored.count("QV.PrinterID.69"), 0u);

    // TakeTextReply: header byte skipped; a NUL first or second gives an empty text; a text without
    // its own NUL runs to the next one.
    struct Row {
        std::string buffer;
        LONG rc;
        std::string text, rest;
    } rows[] = {
        /* 0 */ {std::string("_AB\0_CD\0", 8), 0, "AB", std::string("_CD\0", 4)},
        /* 1 */ {std::string("\0_X\0", 4), 0, "", std::string("_X\0", 3)},
        /* 2 */ {std::string("_\0", 2), 0, "", ""},
        /* 3 */ {"_AB_CD", 106, "keep", "_AB_CD"},
        /* 4 */ {std::string("_AB_CD\0", 7), 0, "AB_CD", ""},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        CStringEx buffer = text(rows[i].buffer), t = text("keep");
        EXPECT_EQ(info->TakeTextReply(buffer, t), rows[i].rc) << "row " << i;
        EXPECT_EQ(t.ToCString(), rows[i].text) << "row " << i;
        EXPECT_EQ(buffer.ToCString(), rows[i].rest) << "row " << i;
    }
}

TEST_F(InfoTest, ExtendedInformation)
{
    struct Row {
        std::string second;
        LONG rc;
        std::string text;   // text 15 afterwards; "-" when it stays unread
    } rows[] = {
        /* 0 */ {std::string("__00512\0", 8), 0, "512"},
        /* 1: no GS or NUL after the value */
        {"__00512", 0, "512"},
        /* 2: other keys are skipped, a later "00" replaces an earlier one */
        {std::string("__00111\x1D"
                     "AB9\x1D"
                     "00222\0",
                     18),
         0, "222"},
        /* 3: the key compared as it stands ("0O" is no "00") */
        {std::string("__0O7\0", 6), 0, ""},
        /* 4: nothing after a NUL counts */
        {std::string("__AB1\0"
                     "00333",
                     11),
         0, ""},
        /* 5: shorter than three bytes: 106 with extended code 0 */
        {"__", 106, "-"},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        SetUp();
        io.replies = {Reply{true, {}, text(rows[i].second), {}}};
        LONG ext = -1;
        EXPECT_EQ(info->ReadExtendedInfo(&ext), rows[i].rc) << "row " << i;
        EXPECT_EQ(ext, 0) << "row " << i;
        std::string t = "-";
        EXPECT_EQ(info->GetInfoString(15, t), rows[i].rc == 0 ? 0 : OPOS_E_ILLEGAL) << "row " << i;
        EXPECT_EQ(t, rows[i].text) << "row " << i;
    }
}

}   // namespace
}   // namespace printerkit::testing
