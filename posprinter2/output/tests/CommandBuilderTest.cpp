// The second service's command builder: its own numbering, the receipt-only rule, the commands
// where its printers differ from the kit's bodies, and one table that gives every shared slot the
// bytes of the kit's body of the same name.
#include "posprinter2/output/CPtrCommonRcmd.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/parts/tests/CommandRows.h"
#include "printerkit/station/StationIds.h"

#include <gtest/gtest.h>

using posshared::CStringEx;
using namespace printerkit::testing;

namespace {

namespace pid = printerkit::pid;
namespace stid = printerkit::stid;

struct Row {
    LONG id;
    LONG station;
    Args p;
    std::vector<Value> values;
    Bytes want;
    const char* why;
};

void runRows(const std::vector<Row>& rows)
{
    for (size_t i = 0; i < rows.size(); ++i) {
        const Row& r = rows[i];
        TableProperty store(r.values);
        printerkit::CPtrBaseProperty* holder = &store;
        posprinter2::CPtrCommonRcmd rcmd(&holder);
        const CStringEx got = rcmd.GetCommand(r.id, r.station, r.p.p1, r.p.p2, r.p.p3, r.p.p4, r.p.p5);
        const char* name = posprinter2::CPtrCommonRcmd::CommandName(r.id);
        EXPECT_EQ(hex(got), hex(r.want))
            << "row " << i << " (id " << r.id << ", " << (name ? name : "no command") << "): " << r.why;
    }
}

const Bytes kCancel = {0x1C, 0x43, 0x00, 0x1C, 0x2E};
const Bytes kEnter = {0x1D, 0x28, 0x45, 0x03, 0x00, 0x01, 0x49, 0x4E};
const Bytes kLeave = {0x1D, 0x28, 0x45, 0x04, 0x00, 0x02, 0x4F, 0x55, 0x54};

Bytes codeTable(BYTE n, BYTE m) { return {0x1B, 0x74, n, 0x1B, 0x52, m}; }

TEST(ServiceBCommandBuilder, ReceiptOnlyAndIdsWithoutACommand)
{
    const std::vector<Value> all = {{stid::Cutter, 0, 0x1}, {stid::FunctionFlags, 0, 0x3}, {8527, 0, 1},
                                    {pid::StatusRequests, -1, 0x101}};
    runRows({
        /* 0 */ {0, 1, {}, all, {}, "station 1: this service prints on the receipt only"},
        /* 1 */ {76, 2, {100}, all, {}, "station 2"},
        /* 2 */ {28, -1, {3}, all, {}, "the device level is not a station"},
        /* 3 */ {101, 0, {}, all, {}, "101 not in the table"},
        /* 4 */ {104, 0, {}, all, {}, "104"},
        /* 5 */ {106, 0, {}, all, {}, "106"},
        /* 6 */ {109, 0, {}, all, {}, "109"},
        /* 7 */ {110, 0, {}, all, {}, "110"},
        /* 8 */ {116, 0, {}, all, {}, "116"},
        /* 9 */ {117, 0, {}, all, {}, "117"},
        /*10 */ {119, 0, {}, all, {}, "above the table"},
        /*11 */ {-1, 0, {}, all, {}, "negative id"},
        /*12 */ {41, 0, {1, 1}, all, {}, "the empty command"},
    });
}

TEST(ServiceBCommandBuilder, FeedsLayoutAndFixedCommands)
{
    const std::vector<Value> layout = {{stid::FunctionFlags, 0, 0x3}, {stid::DpiX, 0, 180},
                                       {stid::BasePitchX, 0, 360}};
    runRows({
        /* 0 */ {28, 0, {600}, {}, {0x1B, 0x64, 0xFF, 0x1B, 0x64, 0xFF, 0x1B, 0x64, 0x5A}, "600 lines in pieces of 255"},
        /* 1 */ {28, 0, {0}, {}, {0x1B, 0x64, 0x00}, "no lines is one ESC d 0"},
        /* 2 */ {28, 0, {-1}, {}, {}, "negative"},
        /* 3 */ {25, 0, {-2}, layout, {0x1B, 0x61, 0x01}, "centre"},
        /* 4 */ {25, 0, {-1}, layout, {0x1B, 0x61, 0x00}, "left"},
        /* 5 */ {25, 0, {1}, layout, {}, "only the OPOS codes"},
        /* 6 */ {25, 0, {-2}, {}, {}, "no justification on this printer"},
        /* 7 */ {26, 0, {100}, layout, {0x1D, 0x4C, 0xC8, 0x00}, "100 dots at twice the motion units"},
        /* 8 */ {26, 0, {-1}, layout, {}, "negative margin"},
        /* 9 */ {26, 0, {40000}, layout, {}, "above 0xFFFF motion units"},
        /*10 */ {6, 0, {-1, 12}, {{stid::Barcode, 0, 0x2}}, {0x1D, 0x6B, 0x4F, 0x0C},
                 "Code 128 automatic mode"},
        /*11 */ {6, 0, {-1, 1}, {{stid::Barcode, 0, 0x2}}, {}, "one byte of data is too short"},
        /*12 */ {6, 0, {-1, 12}, {{stid::Barcode, 0, 0x1}}, {}, "no automatic mode"},
        /*13 */ {39, 0, {1}, {{stid::ReverseVideo, 0, 1}}, {0x1D, 0x42, 0x01}, "reverse on"},
        /*14 */ {43, 0, {}, {{stid::PageMax, 0, 1}}, {0x0C}, "form feed in page mode"},
        /*15 */ {43, 0, {}, {}, {}, "no page mode"},
        /*16 */ {50, 0, {}, {}, {0x1B, 0x3D, 0x01}, "select the printer"},
        /*17 */ {75, 0, {}, {{8530, 0, 1}}, {0x1B, 0x6F}, "stamp"},
        /*18 */ {75, 0, {}, {}, {}, "no stamp"},
        /*19 */ {80, 0, {}, {}, {0x10, 0x05, 0x02}, "recover and clear"},
        /*20 */ {88, 0, {}, {}, {0x09}, "tab"},
    });
}

TEST(ServiceBCommandBuilder, CutsAndMarkFeed)
{
    runRows({
        /* 0 */ {76, 0, {90}, {{stid::Cutter, 0, 0x1}}, {0x1B, 0x69}, "90 % is a full cut"},
        /* 1 */ {76, 0, {50}, {{stid::Cutter, 0, 0x1}}, {0x1B, 0x6D}, "50 % is a partial cut"},
        /* 2 */ {76, 0, {101}, {{stid::Cutter, 0, 0x1}}, {}, "above 100 %"},
        /* 3 */ {76, 0, {0}, {{stid::Cutter, 0, 0x1}}, {}, "no cut"},
        /* 4 */ {76, 0, {100}, {{stid::Cutter, 0, 0x14}}, {0x1D, 0x28, 0x56, 0x02, 0x00, 0x30, 0x00},
                 "GS ( V full"},
        /* 5 */ {76, 0, {100}, {{stid::Cutter, 0, 0x4}}, {0x1D, 0x28, 0x56, 0x02, 0x00, 0x30, 0x01},
                 "GS ( V without full cut"},
        /* 6 */ {76, 0, {100}, {{stid::Cutter, 0, 0x12}}, {0x1D, 0x56, 0x00}, "GS V full"},
        /* 7 */ {76, 0, {60}, {{stid::Cutter, 0, 0x12}}, {0x1D, 0x56, 0x01}, "GS V partial"},
        /* 8 */ {76, 0, {100}, {}, {}, "no cutter"},
        /* 9 */ {114, 0, {0}, {{stid::Cutter, 0, 0x1}}, {0x1D, 0x56, 0x41, 0x00},
                 "no GS ( V: GS V A whatever the percentage"},
        /*10 */ {114, 0, {0}, {{stid::Cutter, 0, 0x4}}, {}, "GS ( V with no cut"},
        /*11 */ {114, 0, {100}, {{stid::Cutter, 0, 0x14}}, {0x1D, 0x28, 0x56, 0x03, 0x00, 0x31, 0x00, 0x00},
                 "feed and full cut"},
        /*12 */ {114, 0, {100}, {{stid::Cutter, 0, 0x4}}, {0x1D, 0x28, 0x56, 0x03, 0x00, 0x31, 0x01, 0x00},
                 "feed and partial cut"},
        /*13 */ {74, 0, {1}, {{8554, 0, 1}}, {0x1C, 0x28, 0x4C, 0x02, 0x00, 0x41, 0x31}, "to the take-up"},
        /*14 */ {74, 0, {2}, {{8554, 0, 1}}, {0x1C, 0x28, 0x4C, 0x02, 0x00, 0x42, 0x31}, "to the cutter"},
        /*15 */ {74, 0, {4}, {{8554, 0, 1}}, {0x1C, 0x28, 0x4C, 0x02, 0x00, 0x43, 0x32}, "to the current top of form"},
        /*16 */ {74, 0, {8}, {{8554, 0, 1}}, {0x1C, 0x28, 0x4C, 0x02, 0x00, 0x43, 0x31}, "to the next top of form"},
        /*17 */ {74, 0, {3}, {{8554, 0, 1}}, {}, "not a mark-feed type"},
        /*18 */ {74, 0, {1}, {}, {}, "no mark feed"},
    });
}

TEST(ServiceBCommandBuilder, StatusSettingsAndTextCommands)
{
    const std::vector<Value> asb = {{pid::StatusRequests, -1, 0x111}, {8527, 0, 1}};
    runRows({
        /* 0 */ {3, 0, {}, asb, {0x1D, 0x61, 0xFF, 0x1C, 0x28, 0x65, 0x02, 0x00, 0x33, 0x03}, "no GS j on these printers"},
        /* 1 */ {112, 0, {}, asb, {0x1D, 0x61, 0xFF, 0x1C, 0x28, 0x65, 0x02, 0x00, 0x33, 0xFF}, "all status bits"},
        /* 2 */ {3, 0, {}, {}, {}, "no automatic status"},
        /* 3 */ {84, 0, {0}, asb, {0x10, 0x04, 0x01}, "printer status"},
        /* 4 */ {84, 0, {2}, asb, {0x10, 0x04, 0x03}, "error status"},
        /* 5 */ {84, 0, {3}, asb, {0x10, 0x04, 0x04}, "paper status with a receipt"},
        /* 6 */ {84, 0, {3}, {{pid::StatusRequests, -1, 1}}, {},
                 "paper status without a receipt (CapRecPresent 0)"},
        /* 7 */ {84, 0, {4}, asb, {}, "no slip status here"},
        /* 8 */ {84, 0, {0}, {{8527, 0, 1}}, {}, "no status commands"},
        /* 9 */ {35, 0, {-1, 1}, {{8518, 0, 1}}, {0x1B, 0x45, 0x31}, "bold by CapRecBold"},
        /*10 */ {35, 0, {-1, 0}, {{8518, 0, 1}}, {0x1B, 0x45, 0x30}, "bold off"},
        /*11 */ {35, 0, {-1, 1}, {{8506, 0, 1}}, {}, "the kit's bold capability is not this one's"},
        /*12 */ {40, 0, {1}, {{8515, 0, 1}}, {0x1B, 0x72, 0x01}, "second colour by CapRec2Color"},
        /*13 */ {40, 0, {0}, {{8515, 0, 1}}, {0x1B, 0x72, 0x00}, "first colour"},
        /*14 */ {40, 0, {2}, {{8515, 0, 1}}, {}, "no third colour"},
        /*15 */ {40, 0, {1}, {{8505, 0, 1}}, {}, "the kit's colour capability is not this one's"},
        /*16 */ {79, 0, {1}, {{stid::Head, 0, 4}}, {0x1B, 0x55, 0x01, 0x1D, 0x45, 0x14, 0x1D, 0x62, 0x01},
                 "quality method 4 on"},
        /*17 */ {79, 0, {0}, {{stid::Head, 0, 3}}, {0x1D, 0x62, 0x00}, "quality method 3 off"},
        /*18 */ {79, 0, {1}, {{stid::Head, 0, 2}}, {}, "method 2 has no command"},
        /*19 */ {81, 0, {259}, {{8529, 0, 1}}, {0x1B, 0x7B, 0x01}, "rotate 180"},
        /*20 */ {81, 0, {1}, {{8529, 0, 1}}, {0x1B, 0x7B, 0x00}, "normal"},
        /*21 */ {81, 0, {257}, {{8529, 0, 1}}, {}, "sideways is not upside down"},
        /*22 */ {81, 0, {259}, {}, {}, "no CapRecRotate180"},
        /*23 */ {67, 0, {}, {{stid::Paper, 0, 0x1}}, {0x1D, 0x28, 0x45, 0x02, 0x00, 0x04, 0x08},
                 "memory switch 8 request"},
        /*24 */ {67, 0, {}, {}, {}, "no memory switch 8"},
        /*25 */ {69, 0, {1}, {{stid::Paper, 0, 0x1}},
                 cat({kEnter, {0x1D, 0x28, 0x45, 0x0A, 0x00, 0x03, 0x08, 0x32, 0x32, 0x32, 0x32, 0x32, 0x31, 0x32, 0x32}, kLeave}),
                 "switch 8, sixth position on"},
        /*26 */ {69, 0, {0}, {{stid::Paper, 0, 0x1}},
                 cat({kEnter, {0x1D, 0x28, 0x45, 0x0A, 0x00, 0x03, 0x08, 0x32, 0x32, 0x32, 0x32, 0x32, 0x30, 0x32, 0x32}, kLeave}),
                 "switch 8, sixth position off"},
        /*27 */ {69, 0, {2}, {{stid::Paper, 0, 0x1}}, {}, "neither on nor off"},
        /*28 */ {98, 0, {}, {{stid::Paper, 0, 0x200}}, {0x1D, 0x28, 0x45, 0x02, 0x00, 0x06, 0x74},
                 "customize value 't' request"},
        /*29 */ {98, 0, {}, {{stid::Paper, 2, 0x200}}, {}, "only the receipt's setting bits count"},
        /*30 */ {99, 0, {1}, {{stid::Paper, 0, 0x200}},
                 cat({kEnter, {0x1D, 0x28, 0x45, 0x04, 0x00, 0x05, 0x74, 0x01, 0x01}, kLeave}), "customize value 't' set"},
        /*31 */ {99, 0, {5}, {{stid::Paper, 0, 0x200}}, {}, "out of range"},
        /*32 */ {108, 0, {}, {{pid::Buzzer, -1, 0x2}}, {0x1D, 0x28, 0x41}, "test print prefix"},
        /*33 */ {108, 0, {}, {{pid::Buzzer, -1, 0x1}}, {}, "no test print"},
    });
}

TEST(ServiceBCommandBuilder, CharacterCodeTable)
{
    runRows({
        /* 0 */ {85, 0, {437}, {{pid::InternationalSet, -1, -1}}, cat({kCancel, codeTable(0, 0)}),
                 "437 with its Kanji cancel"},
        /* 1 */ {85, 0, {437}, {{pid::InternationalSet, -1, -1}, {pid::MultiByteCommands, -1, 1}},
                 codeTable(0, 0), "no prefix at 0x10006 = 1"},
        /* 2 */ {85, 0, {437}, {{pid::InternationalSet, -1, 3}}, cat({kCancel, codeTable(0, 3)}),
                 "the chosen international set"},
        /* 3 */ {85, 0, {932}, {{pid::InternationalSet, -1, -1}},
                 {0x1C, 0x43, 0x01, 0x1B, 0x74, 0x01, 0x1B, 0x52, 0x08}, "Shift JIS"},
        /* 4 */ {85, 0, {997}, {{pid::InternationalSet, -1, -1}}, {}, "Unicode"},
        /* 5 */ {85, 0, {1234}, {{pid::InternationalSet, -1, -1}}, {}, "not a code page of these printers"},
        /* 6 */ {85, 0, {874}, {{pid::InternationalSet, -1, -1}, {pid::TableChoice, -1, 23}},
                 cat({kCancel, codeTable(23, 0)}), "Thai table chosen"},
        /* 7 */ {85, 0, {874}, {{pid::InternationalSet, -1, -1}, {pid::TableChoice, -1, 30}},
                 cat({kCancel, codeTable(21, 0)}), "Thai default"},
        /* 8 */ {85, 0, {1258}, {{pid::InternationalSet, -1, -1}, {pid::TableChoice, -1, 31}},
                 cat({kCancel, codeTable(31, 16)}), "Vietnamese chosen"},
        /* 9 */ {85, 0, {1258}, {{pid::InternationalSet, -1, -1}}, cat({kCancel, codeTable(52, 16)}),
                 "Vietnamese default"},
        /*10 */ {85, 0, {1252},
                 {{pid::InternationalSet, -1, -1}, {printerkit::testing::kExternalFont, 1252, 255}},
                 cat({kCancel, codeTable(255, 0)}), "an ex-font's code page maps to its table"},
    });
}

// Every code page of the table with its table number, default set and prefix.
TEST(ServiceBCommandBuilder, EveryCodePage)
{
    struct Page {
        LONG codePage;
        BYTE n;
        BYTE m;
        Bytes prefix;
    };
    const Bytes shiftJis = {0x1C, 0x43, 0x01};
    const Bytes kanjiOn = {0x1C, 0x26};
    const std::vector<Page> pages = {
        {437, 0, 0, kCancel},    {998, 0, 0, kCancel},    {850, 2, 0, kCancel},    {860, 3, 0, kCancel},
        {863, 4, 0, kCancel},    {865, 5, 0, kCancel},    {851, 11, 0, kCancel},   {853, 12, 0, kCancel},
        {857, 13, 0, kCancel},   {737, 14, 0, kCancel},   {150, 15, 0, kCancel},   {999, 16, 0, kCancel},
        {1252, 16, 0, kCancel},  {866, 17, 0, kCancel},   {852, 18, 0, kCancel},   {858, 19, 0, kCancel},
        {120, 20, 0, kCancel},   {121, 21, 0, kCancel},   {874, 21, 0, kCancel},   {126, 26, 0, kCancel},
        {130, 30, 16, kCancel},  {131, 31, 16, kCancel},  {720, 32, 0, kCancel},   {775, 33, 0, kCancel},
        {855, 34, 0, kCancel},   {861, 35, 0, kCancel},   {862, 36, 0, kCancel},   {864, 37, 17, kCancel},
        {869, 38, 0, kCancel},   {151, 39, 0, kCancel},   {152, 40, 0, kCancel},   {1098, 41, 17, kCancel},
        {153, 42, 0, kCancel},   {154, 43, 0, kCancel},   {1125, 44, 0, kCancel},  {1250, 45, 0, kCancel},
        {1251, 46, 0, kCancel},  {1253, 47, 0, kCancel},  {1254, 48, 0, kCancel},  {1255, 49, 0, kCancel},
        {1256, 50, 0, kCancel},  {1257, 51, 0, kCancel},  {1258, 52, 16, kCancel}, {155, 53, 0, kCancel},
        {254, 254, 0, kCancel},  {255, 255, 0, kCancel},  {932, 1, 8, shiftJis},   {936, 0, 0, kanjiOn},
        {950, 0, 0, kanjiOn},    {949, 0, 13, kanjiOn},
    };
    std::vector<Row> rows;
    for (const Page& page : pages)
        rows.push_back({85, 0, {page.codePage}, {{pid::InternationalSet, -1, -1}},
                        cat({page.prefix, codeTable(page.n, page.m)}),
                        "the code-page table"});
    runRows(rows);
}

TEST(ServiceBCommandBuilder, NvGraphicsDeleteForms)
{
    const std::vector<Value> nv = {{stid::Bitmap, 0, 0x30}};
    runRows({
        /* 0 */ {65, 0, {-1}, nv, cat({{0x1D, 0x38, 0x4C, 0x05, 0x00, 0x00, 0x00, 0x30, 0x41}, text("CLR")}), "delete all"},
        /* 1 */ {65, 0, {95}, nv, {0x1D, 0x38, 0x4C, 0x04, 0x00, 0x00, 0x00, 0x30, 0x42, 0x21, 0x21}, "key 95: kc1 33, kc2 33"},
        /* 2 */ {65, 0, {8837}, nv, {}, "key out of range"},
        /* 3 */ {65, 0, {-1}, {{stid::Bitmap, 0, 0x20}}, {}, "no NV graphics"},
    });
}

// The slots this service shares with the kit's builder: each of this service's ids gives the
// bytes the kit's body of the same name gives for the same arguments and capabilities.
TEST(ServiceBCommandBuilder, SharedSlotsGiveTheKitsBytes)
{
    struct Shared {
        LONG id;
        Args p;
        void (*kit)(printerkit::CPtrCommonRcmd&, CStringEx&, const Args&);
    };
    using K = printerkit::CPtrCommonRcmd;
    // Capabilities that switch on every shared command.
    const std::vector<Value> rich = {
        {pid::StatusRequests, -1, 0x1101}, {pid::CompletionRequest, -1, 3},
        {pid::LineStartForm, -1, 1},       {pid::MultiByteCommands, -1, 2},
        {pid::MemorySwitch, -1, 1},        {pid::MaintenanceCounters, -1, 1},
        {pid::NvGraphics, -1, 1},          {pid::Buzzer, -1, 0x3},
        {pid::FineBitmap, -1, 0},          {pid::OnePassThai, -1, 0},
        {stid::DpiX, 0, 180},              {stid::DpiY, 0, 180},
        {stid::BasePitchX, 0, 360},        {stid::BasePitchY, 0, 360},
        {stid::LineWidthMax, 0, 512},      {stid::UnderlineMax, 0, 2},
        {stid::Barcode, 0, 0x1FF},         {stid::PageMax, 0, 1000},
        {stid::Bitmap, 0, 0x73F},          {stid::BmpDownloadX, 0, 255},
        {stid::BmpDownloadY, 0, 48},       {stid::BmpDownloadXY, 0, 1536},
        {stid::BmpRasterX, 0, 4096},       {stid::BmpRasterY, 0, 4096},
        {stid::BmpVariableX, 0, 4096},     {stid::BmpVariableY, 0, 4096},
        {stid::Head, 0, 3},                {stid::FunctionFlags, 0, 0x7},
        {stid::FontIndex, 0, 1},           {stid::PageAreaIndex, 0, 1},
        {stid::FontWidthMax, 0, 8},        {stid::FontHeightMax, 0, 8},
        {stid::FontKind, 0, 1},            {8529, 0, 1},
        {8048, 0, 1},                      {printerkit::testing::kInternationalAvailable, 3, 0},
    };
    const std::vector<Shared> shared = {
        /* 0 */ {4, {}, [](K& k, CStringEx& o, const Args& a) { k.MakeGsParenBCommand(o, a.p1, a.p2); }},
        /* 1 */ {5, {101, 11}, [](K& k, CStringEx& o, const Args& a) { k.MakeBarcodeType(o, 0, a.p1, a.p2, a.p3); }},
        /* 2 */ {7, {80}, [](K& k, CStringEx& o, const Args& a) { k.MakeBarcodeHeight(o, 0, a.p1, a.p2); }},
        /* 3 */ {8, {3}, [](K& k, CStringEx& o, const Args& a) { k.MakeBarcodeWidth(o, 0, a.p1, a.p2); }},
        /* 4 */ {9, {-13}, [](K& k, CStringEx& o, const Args& a) { k.MakeHriPosition(o, 0, a.p1, a.p2); }},
        /* 5 */ {10, {202, 10}, [](K& k, CStringEx& o, const Args& a) { k.MakeSymbolStore(o, 0, a.p1, a.p2, a.p3); }},
        /* 6 */ {11, {202}, [](K& k, CStringEx& o, const Args& a) { k.MakeSymbolPrint(o, 0, a.p1, a.p2); }},
        /* 7 */ {12, {202}, [](K& k, CStringEx& o, const Args& a) { k.MakeSymbolSizeRequest(o, 0, a.p1, a.p2); }},
        /* 8 */ {13, {201, 0x31, 5}, [](K& k, CStringEx& o, const Args& a) { k.MakeSymbolErrorCorrection(o, 0, a.p1, a.p2, a.p3, a.p4); }},
        /* 9 */ {14, {202, 4}, [](K& k, CStringEx& o, const Args& a) { k.MakeSymbolModuleSize(o, 0, a.p1, a.p2, a.p3); }},
        /*10 */ {15, {201, 3}, [](K& k, CStringEx& o, const Args& a) { k.MakePdf417ModuleHeight(o, 0, a.p1, a.p2, a.p3); }},
        /*11 */ {16, {201, 4}, [](K& k, CStringEx& o, const Args& a) { k.MakePdf417Columns(o, 0, a.p1, a.p2, a.p3); }},
        /*12 */ {17, {201, 5}, [](K& k, CStringEx& o, const Args& a) { k.MakePdf417Rows(o, 0, a.p1, a.p2, a.p3); }},
        /*13 */ {18, {201, 1}, [](K& k, CStringEx& o, const Args& a) { k.MakePdf417Options(o, 0, a.p1, a.p2, a.p3); }},
        /*14 */ {19, {202, 0x33}, [](K& k, CStringEx& o, const Args& a) { k.MakeSymbolModel(o, 0, a.p1, a.p2, a.p3); }},
        /*15 */ {20, {508, 1}, [](K& k, CStringEx& o, const Args& a) { k.MakeSymbolTypeH(o, 0, a.p1, a.p2, a.p3); }},
        /*16 */ {21, {509, 8}, [](K& k, CStringEx& o, const Args& a) { k.MakeDataBarStore(o, 0, a.p1, a.p2, a.p3); }},
        /*17 */ {22, {}, [](K& k, CStringEx& o, const Args& a) { k.MakeDataBarPrint(o, 0, a.p1); }},
        /*18 */ {23, {508, 6}, [](K& k, CStringEx& o, const Args& a) { k.MakeCompositeStore(o, 0, a.p1, a.p2, a.p3); }},
        /*19 */ {24, {}, [](K& k, CStringEx& o, const Args& a) { k.MakeCompositePrint(o, 0, a.p1); }},
        /*20 */ {27, {0, 0, 1, 100}, [](K& k, CStringEx& o, const Args& a) { k.MakePrintPosition(o, 0, a.p1, a.p2, a.p3, a.p4, a.p5); }},
        /*21 */ {31, {300, 1}, [](K& k, CStringEx& o, const Args& a) { k.MakeFeedDots(o, 0, a.p1, a.p2, a.p3); }},
        /*22 */ {32, {300}, [](K& k, CStringEx& o, const Args& a) { k.MakeReverseFeedLines(o, 0, a.p1, a.p2); }},
        /*23 */ {33, {30, 1}, [](K& k, CStringEx& o, const Args& a) { k.MakeLineSpacing(o, 0, a.p1, a.p2, a.p3); }},
        /*24 */ {34, {300, 1}, [](K& k, CStringEx& o, const Args& a) { k.MakeReverseFeedDots(o, 0, a.p1, a.p2, a.p3); }},
        /*25 */ {36, {}, [](K& k, CStringEx& o, const Args& a) { k.MakeFontSelect(o, 0, a.p1, a.p2); }},
        /*26 */ {37, {-1, -1, 2}, [](K& k, CStringEx& o, const Args& a) { k.MakeUnderline(o, 0, a.p1, a.p2, a.p3, a.p4, a.p5); }},
        /*27 */ {38, {-1, -1, -1, 2, 3}, [](K& k, CStringEx& o, const Args& a) { k.MakeCharacterSize(o, 0, a.p1, a.p2, a.p3, a.p4, a.p5); }},
        /*28 */ {42, {258, 400, 1}, [](K& k, CStringEx& o, const Args& a) { k.MakeRotatedPageBegin(o, 0, a.p1, a.p2, a.p3); }},
        /*29 */ {44, {1}, [](K& k, CStringEx& o, const Args& a) { k.MakeSelectPageMode(o, 0, a.p1); }},
        /*30 */ {45, {0, 0, 512, 400}, [](K& k, CStringEx& o, const Args& a) { k.MakePageArea(o, 0, a.p1, a.p2, a.p3, a.p4); }},
        /*31 */ {46, {50}, [](K& k, CStringEx& o, const Args& a) { k.MakeAbsoluteHorizontal(o, 0, a.p1); }},
        /*32 */ {47, {50}, [](K& k, CStringEx& o, const Args& a) { k.MakeAbsoluteVertical(o, 0, a.p1); }},
        /*33 */ {48, {2}, [](K& k, CStringEx& o, const Args& a) { k.MakePageDirection(o, 0, a.p1); }},
        /*34 */ {51, {0, 100}, [](K& k, CStringEx& o, const Args& a) { k.MakeBitImage(o, 0, a.p1, a.p2, a.p3); }},
        /*35 */ {52, {64, 32}, [](K& k, CStringEx& o, const Args& a) { k.MakeDefineDownloadedBitImage(o, 0, a.p1, a.p2, a.p3); }},
        /*36 */ {53, {1}, [](K& k, CStringEx& o, const Args& a) { k.MakePrintDownloadedBitImage(o, 0, a.p1, a.p2); }},
        /*37 */ {54, {0, 100, 20}, [](K& k, CStringEx& o, const Args& a) { k.MakeRasterBitImage(o, 0, a.p1, a.p2, a.p3, a.p4); }},
        /*38 */ {55, {0, 100, 20}, [](K& k, CStringEx& o, const Args& a) { k.MakeVariableBitImage(o, 0, a.p1, a.p2, a.p3, a.p4); }},
        /*39 */ {56, {1}, [](K& k, CStringEx& o, const Args& a) { k.MakePrintNvBitImage(o, 0, a.p1, a.p2, a.p3); }},
        /*40 */ {57, {1, 100, 20}, [](K& k, CStringEx& o, const Args& a) { k.MakeStoreGraphics(o, 0, a.p1, a.p2, a.p3, a.p4); }},
        /*41 */ {58, {}, [](K& k, CStringEx& o, const Args& a) { k.MakePrintBufferedGraphics(o, 0, a.p1); }},
        /*42 */ {59, {1, 1, 100, 20}, [](K& k, CStringEx& o, const Args& a) { k.MakeDefineDownloadGraphics(o, 0, a.p1, a.p2, a.p3, a.p4, a.p5); }},
        /*43 */ {60, {1}, [](K& k, CStringEx& o, const Args& a) { k.MakePrintDownloadGraphics(o, 0, a.p1, a.p2); }},
        /*44 */ {61, {-1}, [](K& k, CStringEx& o, const Args& a) { k.MakeDeleteDownloadGraphics(o, 0, a.p1, a.p2); }},
        /*45 */ {62, {1}, [](K& k, CStringEx& o, const Args& a) { k.MakeGraphicsDensity(o, 0, a.p1, a.p2); }},
        /*46 */ {63, {0x200021}, [](K& k, CStringEx& o, const Args& a) { k.MakePrintNvGraphics(o, 0, a.p1, a.p2, a.p3); }},
        /*47 */ {64, {95, 1, 100, 20}, [](K& k, CStringEx& o, const Args& a) { k.MakeDefineNvGraphics(o, 0, a.p1, a.p2, a.p3, a.p4, a.p5); }},
        /*48 */ {66, {95}, [](K& k, CStringEx& o, const Args& a) { k.MakePrintNvGraphicsKey(o, 0, a.p1, a.p2); }},
        /*49 */ {68, {}, [](K& k, CStringEx& o, const Args& a) { k.MakeMemorySwitchRequest(o, a.p1, a.p2); }},
        /*50 */ {70, {}, [](K& k, CStringEx& o, const Args& a) { k.MakeMemorySwitchSet2(o, a.p1); }},
        /*51 */ {71, {}, [](K& k, CStringEx& o, const Args& a) { k.MakeNvGraphicsFreeRequest(o, 0, a.p1); }},
        /*52 */ {72, {}, [](K& k, CStringEx& o, const Args& a) { k.MakeDownloadGraphicsFreeRequest(o, 0, a.p1); }},
        /*53 */ {73, {}, [](K& k, CStringEx& o, const Args& a) { k.MakeNvGraphicsKeyListRequest(o, 0, a.p1); }},
        /*54 */ {77, {20}, [](K& k, CStringEx& o, const Args& a) { k.MakeMaintenanceCounterRequest(o, a.p1, a.p2); }},
        /*55 */ {78, {20}, [](K& k, CStringEx& o, const Args& a) { k.MakeMaintenanceCounterReset(o, a.p1, a.p2); }},
        /*56 */ {79, {1}, [](K& k, CStringEx& o, const Args& a) { k.MakePrintQuality(o, 0, a.p1, a.p2); }},
        /*57 */ {81, {259}, [](K& k, CStringEx& o, const Args& a) { k.MakeUpsideDown(o, 0, a.p1, a.p2); }},
        /*58 */ {82, {3}, [](K& k, CStringEx& o, const Args& a) { k.MakePrinterIdRequest(o, a.p1, a.p2); }},
        /*59 */ {83, {0x1ABC}, [](K& k, CStringEx& o, const Args& a) { k.MakeProcessIdResponse(o, a.p1, a.p2); }},
        /*60 */ {86, {3}, [](K& k, CStringEx& o, const Args& a) { k.MakeInternationalSet(o, a.p1, a.p2); }},
        /*61 */ {87, {1}, [](K& k, CStringEx& o, const Args& a) { k.MakeGsMCommand(o, 0, a.p1, a.p2); }},
        /*62 */ {89, {0}, [](K& k, CStringEx& o, const Args& a) { k.MakePanelButtons(o, a.p1, a.p2); }},
        /*63 */ {90, {1, 1}, [](K& k, CStringEx& o, const Args& a) { k.MakeGsParenJCommand(o, a.p1, a.p2, a.p3); }},
        /*64 */ {91, {2}, [](K& k, CStringEx& o, const Args& a) { k.MakeGsParenHCommand(o, a.p1, a.p2); }},
        /*65 */ {92, {}, [](K& k, CStringEx& o, const Args& a) { k.MakeClearBuffers(o, a.p1); }},
        /*66 */ {93, {1}, [](K& k, CStringEx& o, const Args& a) { k.MakeLineStart(o, a.p1, a.p2); }},
        /*67 */ {94, {1, 300}, [](K& k, CStringEx& o, const Args& a) { k.MakeEscParenSCommand(o, a.p1, a.p2, a.p3); }},
        /*68 */ {95, {1, 100, 200}, [](K& k, CStringEx& o, const Args& a) { k.MakeDrawerKick(o, a.p1, a.p2, a.p3); }},
        /*69 */ {96, {5}, [](K& k, CStringEx& o, const Args& a) { k.MakePrintSpeed(o, a.p1, a.p2); }},
        /*70 */ {97, {}, [](K& k, CStringEx& o, const Args& a) { k.MakeCustomValueRequest7(o, a.p1); }},
        /*71 */ {100, {}, [](K& k, CStringEx& o, const Args& a) { k.MakePrinterInfoRequest(o, a.p1); }},
        /*72 */ {107, {2, 3, 1000}, [](K& k, CStringEx& o, const Args& a) { k.MakeBuzzer(o, a.p1, a.p2, a.p3); }},
        /*73 */ {111, {}, [](K& k, CStringEx& o, const Args& a) { k.MakeCustomValueRequest12(o, a.p1); }},
        /*74 */ {113, {}, [](K& k, CStringEx& o, const Args& a) { k.MakeDleDc4Fn18(o, a.p1); }},
        /*75 */ {115, {1, 10}, [](K& k, CStringEx& o, const Args& a) { k.MakeAztecOption(o, a.p1, a.p2); }},
        /*76 */ {118, {0, 10, 10}, [](K& k, CStringEx& o, const Args& a) { k.MakeDataMatrixType(o, a.p1, a.p2, a.p3); }},
    };
    TableProperty store(rich);
    printerkit::CPtrBaseProperty* holder = &store;
    posprinter2::CPtrCommonRcmd service(&holder);
    printerkit::CPtrCommonRcmd kit(&holder);
    for (size_t i = 0; i < shared.size(); ++i) {
        const Shared& row = shared[i];
        CStringEx want;
        row.kit(kit, want, row.p);
        const CStringEx got = service.GetCommand(row.id, 0, row.p.p1, row.p.p2, row.p.p3, row.p.p4, row.p.p5);
        EXPECT_EQ(hex(got), hex(want)) << "row " << i << " (id " << row.id << ", "
                                       << posprinter2::CPtrCommonRcmd::CommandName(row.id) << ")";
        EXPECT_FALSE(got.empty()) << "row " << i << " (id " << row.id << ") builds something here";
    }
}

}   // namespace
