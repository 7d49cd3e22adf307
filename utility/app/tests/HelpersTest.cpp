/*
 * Checks the helpers behind the start-up one at a time: the parsing of device ids, the choice of
 * interface types, the loading of a settings file named on the command line, the defaults of the
 * printer information block and the table of host messages. Most tests run a table of rows through
 * one function and compare what it wrote. The tests that need a host fill its shared information
 * block or parse its command line by hand and call the helper directly; only the run mode 5 test
 * goes through Startup and Shutdown.
 */
#include "utility/app/tests/HostFixture.h"

#include "utility/include/HostMessages.h"
#include "utility/include/PageContract.h"

#include <array>

namespace {

using namespace apptest;

TEST(ParseDeviceIdTextTest, Table)
{
    struct Row {
        const char16_t* text;
        std::array<INT, 10> ids;
    } rows[] = {
        /* 0 */ {u"1.2.3", {1, 2, 3}},
        /* 1 seven zeros after */ {u"12-345-6", {12, 345, 6}},
        /* 2 two separators leave a 0 between */ {u"1..2", {1, 0, 2}},
        /* 3 */ {u"", {}},
        /* 4 at most ten numbers */ {u"1.2.3.4.5.6.7.8.9.10.11", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        /* 5 a leading separator gives a 0 first */ {u"-7", {0, 7}},
        /* 6 a trailing separator adds nothing */ {u"5.", {5}},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(i);
        INT out[10];
        // The 99 shows that the parser itself writes the unused places: "5." must give 5 followed
        // by nine zeros, not 5 followed by old values.
        std::fill(std::begin(out), std::end(out), 99);
        ParseDeviceIdText(rows[i].text, out);
        for (size_t k = 0; k < 10; ++k) EXPECT_EQ(out[k], rows[i].ids[k]) << "number " << k;
    }
}

class HelpersTest : public HostFixture {};

// The types come from the first source that has any: the CommIFType_n keys of the settings file,
// then PortList of AppInfo.ini, then the language texts. The default comes from the same source as
// the list. In row 2 the settings file has DefaultIFType=4 but no types, so the list 1,3,4 and the
// default 3 both come from AppInfo.ini. In row 1 the types win without a default, which then reads
// -1. In row 5 the list 2,x,3 ends at the x, so only the 2 is taken.
TEST_F(HelpersTest, ReadInterfaceTypesFallbacks)
{
    struct Row {
        const char* name;
        const char* settings;      // SETTING.INI, null: no path given
        const char* appInfoPort;   // [Port] lines of AppInfo.ini
        std::array<INT, 5> types;
        INT defaultType;
    } rows[] = {
        /* 0 */ {"settings file",
                 "[SupportCommIF]\r\nCommIFType_1=4\r\nCommIFType_2=3\r\nDefaultIFType=4\r\n",
                 "[Port]\r\nPortList=1,2\r\n",
                 {4, 3, -1, -1, -1},
                 4},
        /* 1 stops at the first absent key */
        {"gap", "[SupportCommIF]\r\nCommIFType_1=1\r\nCommIFType_3=5\r\n", "", {1, -1, -1, -1, -1}, -1},
        /* 2 */
        {"port list",
         "[SupportCommIF]\r\nDefaultIFType=4\r\n",
         "[Port]\r\nPortList=1,3,4\r\nDefaultPort=3\r\n",
         {1, 3, 4, -1, -1},
         3},
        /* 3 */ {"language file", "", "", {3, 1, 2, 4, 5}, 1},
        /* 4 no settings path at all */
        {"no path", nullptr, "[Port]\r\nPortList=2\r\nDefaultPort=2\r\n", {2, -1, -1, -1, -1}, 2},
        /* 5 fewer than five numbers */
        {"short list", "", "[Port]\r\nPortList=2,x,3\r\nDefaultPort=5\r\n", {2, -1, -1, -1, -1}, 5},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // The rows share one program folder, so AppInfo.ini is written anew for each of them; an
        // empty port text leaves it without a [Port] section.
        writeAppInfo("RC-80", r.appInfoPort);
        const std::string settings = plat::joinPath(m_program, "SETTING.INI");
        // Row 4 writes nothing and the file of the row before stays on disk; the empty path passed
        // below is what makes it the case without settings.
        if (r.settings) writeText(settings, r.settings);
        HostParts parts;
        // Text 100 holds the list and text 101 the default that row 3 expects. They are present in
        // the other rows too, which shows that both files go before the language texts.
        parts.language = std::make_unique<ScriptedLanguage>(
            ScriptedLanguage::Texts{{u"PORT_ADD_DLG", {{100, u"3,1,2,4,5"}, {101, u"1"}}}});
        auto host = makeHost(std::move(parts));
        // Startup is not called in this test, so the language folder and the language id are put
        // into the block by hand before the types are read.
        const std::u16string lang = plat::toUtf16(plat::joinPath(m_program, "LANG"));
        std::copy(lang.begin(), lang.end(), host->Info().szLangFolder);
        host->Info().nLangId = 0x409;
        host->ReadInterfaceTypes(r.settings ? plat::toUtf16(settings) : u"");
        for (size_t k = 0; k < 5; ++k)
            EXPECT_EQ(host->Info().anInterfaceTypes[k], r.types[k]) << "slot " << k;
        EXPECT_EQ(host->Info().nDefaultInterfaceType, r.defaultType);
    }
}

// The file counts only if it names a printer. Row 1 gives a resolution of 203 but no name, so the
// result is 0 and the resolution in the block stays 0. In row 2 PaperWidth=0 becomes 512 and
// PaperSize=-1 becomes 6, and the NV bit image setting, for which the file has no line, comes out
// as 1.
TEST_F(HelpersTest, LoadCommandLineSettingFile)
{
    const std::string full = plat::joinPath(m_base, "full.ini");
    writeText(full,
              "[PrinterInfo]\r\nPrinterName=Receipt 1\r\nDeviceID=12-345-6\r\n[FilePath]\r\nPath=C:\\out\r\n"
              "[DeviceSpec]\r\nResolution=203\r\nPaperWidth=0\r\nPaperSize=-1\r\nColumnCompatibleMode=1\r\n"
              "VariableContrast=2\r\n");
    const std::string nameless = plat::joinPath(m_base, "nameless.ini");
    writeText(nameless, "[DeviceSpec]\r\nResolution=203\r\n");
    struct Row {
        const char* name;
        std::string path;
        std::vector<const char*> args;
        int result;
        const char16_t* printer;
        INT runMode, launchSource, resolution, paperWidth, paperSize, nvBitImage, firstId;
    } rows[] = {
        /* 0 */ {"no file", "", {}, 0, u"", 0, 0, 0, 0, 0, 0, 0},
        /* 1 the block keeps run mode 0 */ {"no printer name", nameless, {}, 0, u"", 0, 0, 0, 0, 0, 0, 0},
        /* 2 widths 0 and below take their defaults */
        {"full", full, {}, 1, u"Receipt 1", 5, 5, 203, 512, 6, 1, 12},
        /* 3 a queue makes the source 1 */
        {"queue named", full, {"/qQueue"}, 1, u"Receipt 1", 5, 1, 203, 512, 6, 1, 12},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        auto host = makeHost();
        std::vector<std::u16string> a;
        for (const char* s : r.args) a.push_back(plat::toUtf16(s));
        // The command line has to be parsed before the file is loaded, because the launch source
        // depends on it: 5 for the file alone, 1 when /q names a queue.
        host->Parts().commandLine->Parse(a);
        SharedAppInfo& info = host->Info();
        // A leftover character that a successful load has to clear; it is checked below for the
        // rows with result 1.
        info.szRemotePortArg[0] = u'x';
        EXPECT_EQ(host->LoadCommandLineSettingFile(plat::toUtf16(r.path)), r.result);
        EXPECT_EQ(std::u16string(info.szPrinterName), r.printer);
        EXPECT_EQ(info.nRunMode, r.runMode);
        EXPECT_EQ(info.nLaunchSource, r.launchSource);
        EXPECT_EQ(info.nResolution, r.resolution);
        EXPECT_EQ(info.nPaperWidth, r.paperWidth);
        EXPECT_EQ(info.nPaperSize, r.paperSize);
        EXPECT_EQ(info.nNVBitImage, r.nvBitImage);
        EXPECT_EQ(info.anDeviceId[0], r.firstId);
        // Even without a file the language id text is filled in.
        if (r.path.empty()) {
            EXPECT_EQ(std::u16string(info.szLangId), u"0409");
        }
        if (r.result == 1) {
            EXPECT_EQ(info.szRemotePortArg[0], 0);
            EXPECT_EQ(std::u16string(info.szFilePath), u"C:\\out");
            EXPECT_EQ(info.anDeviceId[1], 345);
            EXPECT_EQ(info.nColumnCompatibleMode, 1);
            EXPECT_EQ(info.nVariableContrast, 2);
        }
    }
}

// The file is turned down for its missing printer name, so the block stays at run mode 0 although
// the command line asked for the settings-file mode. The start-up then reaches the printer
// selection, whose double cancels unless told otherwise, and Startup returns false. Shutdown must
// still answer as for run mode 5.
TEST_F(HelpersTest, RunModeFiveWithoutPrinterKeepsItsExitCode)
{
    const std::string nameless = plat::joinPath(m_base, "nameless.ini");
    writeText(nameless, "[DeviceSpec]\r\nResolution=203\r\n");
    auto host = makeHost();
    EXPECT_FALSE(host->Startup({u"/mC" + plat::toUtf16(nameless)}));   // the dialog double cancels
    EXPECT_EQ(host->Info().nRunMode, 0);
    EXPECT_EQ(std::u16string(host->Info().szPrinterName), u"");
    EXPECT_EQ(host->Shutdown(), 0);   // run mode 5 reports the exit code member
}

TEST(FillEngineDefaultsTest, PrinterInformationBlock)
{
    // Filled with 0xAB so that each byte the function writes, and each one it must leave alone,
    // can be seen.
    std::vector<BYTE> block(kPrinterInfoBlockSize, 0xAB);
    // The right id without a block is an error, while an unknown id with a block, as in the next
    // call, gives 0 and changes nothing.
    EXPECT_EQ(FillEngineDefaults(kPrinterInfoBlockId, nullptr), -5);
    EXPECT_EQ(FillEngineDefaults(0x10002, block.data()), 0);
    EXPECT_EQ(block[32], 0xAB);   // other ids are left as they are
    EXPECT_EQ(FillEngineDefaults(kPrinterInfoBlockId, block.data()), 0);
    // A text is emptied by its first UTF-16 unit alone, which is two bytes: for the text at 32
    // these are bytes 32 and 33.
    for (size_t text : {32, 212, 392, 572, 752, 992}) EXPECT_EQ(block[text] | block[text + 1], 0) << text;
    for (size_t i = 932; i < 984; ++i) EXPECT_EQ(block[i], 0) << i;
    INT width = 0, dots = 0;
    // The two numbers lie in a plain byte buffer, so they are copied out instead of being read
    // through a cast pointer.
    std::memcpy(&width, &block[984], 4);
    std::memcpy(&dots, &block[988], 4);
    EXPECT_EQ(width, 80);
    EXPECT_EQ(dots, 180);
    // The neighbours of the first text: byte 31 before it and byte 34 after its terminator keep
    // the fill value.
    EXPECT_EQ(block[31], 0xAB);
    EXPECT_EQ(block[34], 0xAB);
}

// A second copy of the message table, compared entry by entry, so the order counts as well as the
// numbers. Changing, adding or moving a message needs the same change here. Names need not be
// unique: WM_STATUS_NOP stands for both 1228 and 1232.
TEST(HostMessagesTest, NumbersAndReceivers)
{
    struct Row {
        const char* name;
        UINT number;
        HostReceiver receiver;
    } rows[] = {
        /*  0 */ {"WM_REQUEST_INTERFACE", 0x8064, HostReceiver::Frame},
        /*  1 */ {"WM_COMM_BEGIN", 1124, HostReceiver::Frame},
        /*  2 */ {"WM_COMM_RUN", 1125, HostReceiver::Frame},
        /*  3 the one posted on */ {"WM_STATUS_RELOAD", 1224, HostReceiver::FramePostsToStatusPane},
        /*  4 */ {"WM_STATUS_QUERY", 1225, HostReceiver::FrameToStatusPane},
        /*  5 */ {"WM_STATUS_LOAD_ALL", 1226, HostReceiver::FrameToStatusPane},
        /*  6 */ {"WM_STATUS_MONITOR_OFF", 1227, HostReceiver::FrameToStatusPane},
        /*  7 */ {"WM_STATUS_NOP", 1228, HostReceiver::StatusPane},
        /*  8 */ {"WM_STATUS_SET_INDICATOR", 1229, HostReceiver::StatusPane},
        /*  9 */ {"WM_STATUS_MONITOR_ON", 1230, HostReceiver::FrameToStatusPane},
        /* 10 */ {"WM_STATUS_CHANGED", 1231, HostReceiver::StatusPane},
        /* 11 */ {"WM_STATUS_NOP", 1232, HostReceiver::StatusPane},
        /* 12 */ {"WM_STATUS_READY", 1233, HostReceiver::FrameToStatusPane},
        /* 13 */ {"WM_STATUS_GET_AUX", 1234, HostReceiver::FrameToStatusPane},
        /* 14 */ {"WM_PAGE_CALL", 1524, HostReceiver::Frame},
        /* 15 */ {"WM_ACTIVE_PAGE_ACTIVATE", 2025, HostReceiver::Frame},
        /* 16 */ {"WM_ACTIVE_PAGE_SAVE", 2026, HostReceiver::Frame},
        /* 17 */ {"WM_GET_MENU_ITEMS", 2027, HostReceiver::Frame},
        /* 18 */ {"WM_BATCH_SET_MODIFIED", 3025, HostReceiver::Frame},
        /* 19 */ {"WM_BATCH_CLEAR_MODIFIED", 3026, HostReceiver::Frame},
        /* 20 */ {"WM_BATCH_GET_MODIFIED", 3027, HostReceiver::Frame},
        /* 21 */ {"WM_BATCH_ENABLE", 3028, HostReceiver::Frame},
    };
    // Stops the test on a different length, since the loop below uses one index for both tables.
    ASSERT_EQ(std::size(kHostMessages), std::size(rows));
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(rows[i].name);
        EXPECT_STREQ(kHostMessages[i].name, rows[i].name);
        EXPECT_EQ(kHostMessages[i].number, rows[i].number);
        EXPECT_EQ(kHostMessages[i].receiver, rows[i].receiver);
    }
    // WM_PAGE_CALL: item id in bits 8 to 15, function code in bits 0 to 7.
    EXPECT_EQ(makePageCall(0x12, 50), 0x1232u);
    // 50 is 0x32, so item 0x12 moved up by 8 bits plus 0x32 gives 0x1232; the two readers take it
    // apart again.
    EXPECT_EQ(pageCallItem(0x1232), 0x12u);
    EXPECT_EQ(pageCallCode(0x1232), 50u);
    EXPECT_EQ(classifyBatchAnswer(1), BatchAnswer::Continue);
    EXPECT_EQ(classifyBatchAnswer(-9995), BatchAnswer::Skip);
    EXPECT_EQ(classifyBatchAnswer(100), BatchAnswer::Stop);
}

}   // namespace
