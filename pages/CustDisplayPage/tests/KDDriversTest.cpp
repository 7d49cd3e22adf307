// The customer display's drivers and page against doubles of the engines: the switch and
// brightness texts both ways, what each driver reads, keeps and writes, the line settings'
// conversions, the setup program's argument and name, and the host's list texts.
#include "pages/CustDisplayPage/KDView.h"

#include "pages/common/testing/PageHost.h"

#include "utility/plugindata/PluginDataMgr.h"

#include "platform/base/Clock.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

using namespace kdpage;

namespace {

// The printer's memory switches as bytes; Set keeps what it is given unless told to fail, and
// Get answers the switches' stale bytes for the first `staleReads` reads after a Set.
class Switches : public IMemorySwitchManager {
public:
    int RegisterCallback(EngineCallback, void*) override { return 0; }
    int UnregisterCallback() override { return 0; }
    int ModeIn() override { return 1; }
    int ModeOut() override { return 1; }
    int Set(const void* records, int count) override
    {
        ++sets;
        if (setResult != 1) return setResult;
        const auto* r = static_cast<const MemorySwitchRecord*>(records);
        for (int i = 0; i < count; ++i) pending[r[i].number] = SwitchByte(r[i]);
        return 1;
    }
    int Get(int number, BYTE* bits) override
    {
        ++gets;
        if (getResult != 1) return getResult;
        if (staleReads > 0) {
            --staleReads;
        } else {
            for (auto& [n, v] : pending) bytes[n] = v;
            pending.clear();
        }
        const int v = bytes.count(number) ? bytes[number] : 0;
        for (int i = 0; i < 8; ++i) bits[i] = static_cast<BYTE>((v >> i) & 1);
        return 1;
    }
    int GetCommand(int type, const void*, int count, BYTE* output, DWORD* size) override
    {
        commandType = type;
        const std::string bytesOut = "MSW x" + std::to_string(count);
        std::memcpy(output, bytesOut.data(), bytesOut.size());
        *size = static_cast<DWORD>(bytesOut.size());
        return 1;
    }
    std::map<int, int> bytes, pending;
    int setResult = 1, getResult = 1, staleReads = 0, sets = 0, gets = 0, commandType = -1;
};

class Display : public IKDManager {
public:
    int RegisterCallback(EngineCallback, void*) override { return 0; }
    int UnregisterCallback() override { return 0; }
    int InitializeKD() override { return 1; }
    int GetStatus(int* out) override
    {
        *out = 0;
        return 1;
    }
    int ModeIn() override
    {
        log += "IN ";
        return modeIn;
    }
    int ModeOut() override
    {
        log += "OUT ";
        return 1;
    }
    int SetMemorySwitch(const BYTE*, int count) override
    {
        log += "SET" + std::to_string(count) + " ";
        return 1;
    }
    int GetCommand(int, int, const BYTE*, BYTE*, DWORD*) override { return 1; }
    int RunTest(int, const char*, int) override { return 1; }
    int modeIn = 1;
    std::string log;
};

class KDPage : public pagehost::PageTest<CKDViewCtrl, CKDView> {
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        m_block.pPluginDataMgr = &m_store;
        const PluginDataEntry entry{kKDBlockId, kPluginDataVersion, 0, kKDBlockSize};
        ASSERT_EQ(m_store.Register(&entry), 0);
        m_host.engines.switches = &m_switches;
        m_host.engines.display = &m_display;
        held()[kDisplayNameKey] = kKnownDisplay;
    }
    CKDQ64& model() { return m_view->Agent().Model(); }
    KDPageData stored()
    {
        KDPageData b{};
        m_store.GetData(kKDBlockId, reinterpret_cast<BYTE*>(&b), kKDBlockSize);
        return b;
    }
    CPluginDataMgr m_store;
    Switches m_switches;
    Display m_display;
};

TEST(KDTexts, BrightnessAndSwitchTextsBothWays)
{
    struct {
        const char* text;
        int level;
        const char* written;
    } levels[] = {{"20", 1, "20"}, {"40", 2, "40"}, {"60", 3, "60"}, {"100", 4, "100"}, {"25", 0, ""}, {"", 0, ""}};
    for (const auto& l : levels) {
        EXPECT_EQ(BrightnessFromText(l.text), l.level) << l.text;
        EXPECT_EQ(BrightnessText(l.level), l.written) << l.text;
    }
    EXPECT_EQ(BrightnessText(5), "");

    MemorySwitchRecord r{9, {}};
    SetSwitchFromText(r, "1010");   // bits 7 and 5; the places after the text are 0
    EXPECT_EQ(SwitchByte(r), 0xA0);
    SetSwitchFromText(r, "1x11111111");
    EXPECT_EQ(SwitchByte(r), 0xBF);
    SetSwitchByte(r, 3);
    EXPECT_EQ(SwitchText(r), "00000011");
    EXPECT_EQ(SwitchKey(12), "Setting/KD/MSW12");
}

TEST(KDTexts, LineSettingsDisplayNameAndPortArgument)
{
    EXPECT_EQ(BaudFromText("1200"), 9600);
    EXPECT_EQ(BaudFromText("115200"), 115200);
    EXPECT_EQ(BaudText(1200), "9600");
    EXPECT_EQ(DataBitsFromText("9"), 0);
    EXPECT_EQ(DataBitsText(0), "");
    EXPECT_EQ(DataBitsText(7), "7");
    EXPECT_EQ(ParityFromText("Mark"), 0);
    EXPECT_EQ(ParityFromText("Even"), 2);
    EXPECT_EQ(ParityText(3), "");

    EXPECT_EQ(DisplayBaseName("ABC/2"), "ABC");
    EXPECT_EQ(DisplayBaseName("TALVO KD-Q64"), "TALVO KD-Q64");
    for (const char* refused : {"A\\B", "..", "A;B", "A\"B", "A%B"}) EXPECT_EQ(DisplayBaseName(refused), "") << refused;

    struct {
        const char16_t* kind;
        const char* expected;
    } ports[] = {{u"COM", "-pCOM,COM3,19200,2,7,"}, {u"SERIAL", "-pSERIAL_ONE"}, {u"LPT", "-pLPT,COM3"},
                 {u"USB", "-pUSB,USB#VID_1#7"},  {u"NET", "-pNET,COM3"},        {u"BT", "-pBT,00:11:22"},
                 {u"XYZ", "-p"}};
    for (const auto& p : ports) {
        PortEntry e{};
        std::u16string kind = p.kind == std::u16string(u"SERIAL") ? u"SERIAL" : p.kind;
        std::copy(kind.begin(), kind.end(), e.szInterface);
        const std::u16string name = u"COM3", usb = u"USB#VID_1#7", bt = u"00:11:22";
        std::copy(name.begin(), name.end(), e.szPortName);
        std::copy(usb.begin(), usb.end(), e.szDeviceId);
        std::copy(bt.begin(), bt.end(), e.szBtAddress);
        e.nBaudRate = 19200;
        e.nParity = 2;
        e.nDataBits = 7;
        const std::string expected =
            kind == u"SERIAL" ? std::string("-pCOM,COM3,19200,2,7,") : std::string(p.expected);
        EXPECT_EQ(PortArgument(e), expected) << plat::toUtf8(kind);
    }
}

TEST_F(KDPage, KnownDisplayKeepsItsSwitchesInTheDeviceDataAndReadsThemThroughTheEngine)
{
    // Both "KD/MSW" and "KD/JSON": the read goes to the switch engine, the build to the data.
    m_host.models.keys = {"KD/MSW/Support", "KD/JSON/Support"};
    m_switches.bytes = {{9, 30}, {10, 1}, {11, 0}, {12, 3}, {14, 1}};
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_EQ(m_view->Driver(), &model());
    EXPECT_EQ(plat::win::windowText(item(IDC_STATUS)), u"TALVO KD-Q64");
    EXPECT_EQ(m_switches.gets, 5);
    EXPECT_EQ(SwitchByte(model().Current()[3]), 3);
    EXPECT_FALSE(model().IsChanged());

    request().clear();
    EXPECT_EQ(m_ctrl->CallFunction(pagefn::BatchBuild, 1), 1);
    EXPECT_EQ(request()[kBrightnessKey], "60");
    EXPECT_EQ(request()["Setting/KD/MSW12"], "00000011");
    EXPECT_EQ(request()["Setting/KD/MSW9"], "00011110");

    // Load (JSON only) takes the held texts into the current values and leaves the saved ones.
    held()["Setting/KD/MSW9"] = "1010";
    EXPECT_EQ(model().Load(), 1);
    EXPECT_EQ(SwitchByte(model().Current()[0]), 0xA0);
    EXPECT_TRUE(model().IsChanged());

    // The command of code 20 and 21 comes from the switch engine, kind 3.
    int length = 0;
    EXPECT_EQ(m_ctrl->CallFunction(20, reinterpret_cast<INT_PTR>(&length)), 1);
    EXPECT_EQ(m_switches.commandType, 3);
    std::vector<BYTE> out(static_cast<size_t>(length));
    CommandCopyRequest small{out.data(), 2};
    EXPECT_EQ(m_ctrl->CallFunction(21, reinterpret_cast<INT_PTR>(&small)), kEngineNeedSize);
    CommandCopyRequest copy{out.data(), static_cast<DWORD>(out.size())};
    EXPECT_EQ(m_ctrl->CallFunction(21, reinterpret_cast<INT_PTR>(&copy)), 1);
    EXPECT_EQ(std::string(out.begin(), out.end()), "MSW x5");
    EXPECT_EQ(m_ctrl->CallFunction(21, reinterpret_cast<INT_PTR>(&copy)), kEngineBadArgument);
}

TEST_F(KDPage, SwitchWriteReportsTheEnginesFailureAndCountsOnlyWhatReadsBack)
{
    plat::ScaledClock fast(20000.0);
    plat::ScopedClock installed(fast);
    m_host.models.keys = {"KD/MSW/Support", "KD/Direct/Support"};
    ASSERT_NO_FATAL_FAILURE(start());
    SetSwitchByte(model().Current()[3], 2);

    m_switches.setResult = -1003;
    EXPECT_EQ(m_ctrl->CallFunction(pagefn::BatchStep34, 0), -1003);
    m_switches.setResult = 1;
    m_switches.staleReads = 3;   // the printer still restarts its switches
    EXPECT_EQ(m_ctrl->CallFunction(pagefn::BatchStep34, 0), 1);
    EXPECT_EQ(m_switches.bytes[12], 2);
    m_switches.getResult = -1007;   // never answers again: given up after the limit
    EXPECT_EQ(m_ctrl->CallFunction(pagefn::BatchStep34, 0), kReadBackFailed);

    // A display that does not enter its setting mode is not written, and that is the result.
    m_display.modeIn = -2001;
    EXPECT_EQ(m_ctrl->CallFunction(pagefn::BatchStep33, 0), -2001);
    m_display.modeIn = 1;
    EXPECT_EQ(m_ctrl->CallFunction(pagefn::BatchStep33, 0), 1);
    EXPECT_EQ(m_display.log, "IN OUT IN SET5 OUT ");
}

TEST_F(KDPage, ModelDriverComparesNothingBeforeItsSavedListIsFilled)
{
    ASSERT_NO_FATAL_FAILURE(start());   // no capability: the read is a load that fills nothing
    EXPECT_TRUE(model().Saved().empty());
    SetSwitchByte(model().Current()[1], 1);
    EXPECT_FALSE(model().IsChanged());
}

TEST_F(KDPage, SerialDisplayShowsItsBrightnessLevel)
{
    held()[kDisplayNameKey] = "Other display";
    held()[kBrightnessKey] = "100";
    m_host.models.keys = {"KD/SerialKD/Support"};
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_EQ(m_view->Driver(), &m_view->Agent().Serial());
    EXPECT_EQ(m_view->Agent().Serial().Current(), 4);
    EXPECT_EQ(plat::win::windowText(item(IDC_STATUS)), u"");

    held()[kBrightnessKey] = "25";
    EXPECT_EQ(m_view->Agent().Serial().Load(), 1);
    EXPECT_EQ(m_view->Agent().Serial().Current(), 0);
    request().clear();
    request()[kBrightnessKey] = "x";
    EXPECT_EQ(m_ctrl->CallFunction(pagefn::BatchBuild, 1), 1);
    EXPECT_EQ(request()[kBrightnessKey], "");
    EXPECT_EQ(m_ctrl->CallFunction(20, 0), kNoDriverFunction);
}

TEST_F(KDPage, NoDisplayWithoutTheSerialKey)
{
    held()[kDisplayNameKey] = "Other display";
    ASSERT_NO_FATAL_FAILURE(start());
    EXPECT_EQ(m_view->Driver(), nullptr);
    EXPECT_FALSE(enabled(IDC_LIST));
    int count = 0;
    EXPECT_EQ(m_ctrl->CallFunction(2, reinterpret_cast<INT_PTR>(&count)), kNoDriverFunction);
    EXPECT_EQ(m_ctrl->CallFunction(33, 0), 1);
    EXPECT_EQ(m_ctrl->CallFunction(34, 0), 1);
}

TEST_F(KDPage, ListTextsFillOnlyTheGivenEntriesAndTheBacklightShowsItsTexts)
{
    ASSERT_NO_FATAL_FAILURE(start());
    int count = 0;
    EXPECT_EQ(m_ctrl->CallFunction(2, reinterpret_cast<INT_PTR>(&count)), 1);
    EXPECT_EQ(count, 5);

    IListItem* backlight = model().GetItems()[0];
    std::u16string text;
    backlight->SetValue(0);
    backlight->GetText(IListItem::kValueText, text);
    EXPECT_EQ(text, u"Always on");
    backlight->SetValue(120);
    backlight->GetText(IListItem::kValueText, text);
    EXPECT_EQ(text, u"120 s");

    std::vector<BYTE> entries(3 * kListEntrySize, 0xEE);
    ItemTextsRequest r{};
    r.entries = entries.data();
    r.count = 2;
    EXPECT_EQ(m_ctrl->CallFunction(3, reinterpret_cast<INT_PTR>(&r)), 1);
    auto at = [&](size_t offset) { return std::u16string(reinterpret_cast<const char16_t*>(&entries[offset])); };
    EXPECT_EQ(at(0), u"Backlight off time");
    EXPECT_EQ(at(kListValueOffset), u"120 s");
    EXPECT_FALSE(at(kListEntrySize).empty());
    EXPECT_EQ(entries[2 * kListEntrySize], 0xEE);   // the third entry is the caller's
    r.count = 0;
    EXPECT_EQ(m_ctrl->CallFunction(3, reinterpret_cast<INT_PTR>(&r)), kEngineBadArgument);
}

TEST_F(KDPage, LineSettingsReadAndWrittenWhereTheModelHasThem)
{
    m_host.models.keys = {"KD/CommunicationSettings/Support"};
    held()[kBaudKey] = "1200";
    held()[kDataBitKey] = "9";
    held()[kParityKey] = "Odd";
    ASSERT_NO_FATAL_FAILURE(start());
    EXPECT_TRUE(visible(IDC_BAUD));
    EXPECT_EQ(m_view->Block().baudRate, 9600);
    EXPECT_EQ(m_view->Block().dataBits, 0);
    EXPECT_EQ(m_view->Block().parity, 1);
    request().clear();
    for (const char* k : {kBaudKey, kDataBitKey, kParityKey}) request()[k] = "x";
    EXPECT_EQ(m_ctrl->CallFunction(pagefn::BatchBuild, 1), 1);
    EXPECT_EQ(request()[kBaudKey], "9600");
    EXPECT_EQ(request()[kDataBitKey], "");
    EXPECT_EQ(request()[kParityKey], "Odd");

    // The first failing read is the result; the others still get their defaults.
    held().erase(kBaudKey);
    EXPECT_NE(m_ctrl->ReadPrinterSettings(), 1);
    EXPECT_EQ(m_view->Block().parity, 1);
}

TEST_F(KDPage, WithoutLineSupportTheControlsAreHiddenAndTheDefaultBlockHoldsFiveSwitches)
{
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_EQ(m_ctrl->SetDefaltDataToPluginDataMgr(kKDBlockId), 0);
    const KDPageData b = stored();
    EXPECT_EQ(b.records[3].number, 12);
    EXPECT_EQ(SwitchByte(b.records[3]), 4);
    EXPECT_EQ(SwitchByte(b.records[4]), 1);
    EXPECT_EQ(b.records[9].number, 0);
    EXPECT_EQ(b.baudRate, 9600);
    EXPECT_EQ(b.dataBits, 8);
    EXPECT_EQ(m_ctrl->SetDefaltDataToPluginDataMgr(0x10013), -1);
    for (int id : {IDC_LINE_GROUP, IDC_BAUD, IDC_PARITY, IDC_DATABIT}) EXPECT_FALSE(visible(id)) << id;
    EXPECT_FALSE(visible(IDC_UTILITY));
}

}   // namespace
