// The electronic-journal page on a host of doubles and the emulated machine: the block's defaults,
// the settings list's codes, the page check by port kind, the question's answers and the viewer
// button without a viewer or with a section name the file cannot take.
#include "pages/JournalPage/EJView.h"

#include "pagekit/tests/PageViewFixture.h"
#include "utility/include/IAppInfo.h"
#include "pagekit/workstation/EmulatorSettings.h"
#include "utility/portwrap/QVC.h"

#include "outside/testing/OutsideTesting.h"
#include "platform/base/Path.h"
#include "platform/base/Profile.h"
#include "platform/base/Strings.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace journalpage;

namespace {

class Store : public IPluginDataMgr {
public:
    int Register(const PluginDataEntry*) override { return 0; }
    int RegisterInfo(const PluginInfo*) override { return 0; }
    int Find(DWORD id0) override { return blocks.count(id0) ? 0 : -1; }
    int SetData(DWORD id0, BYTE* block, DWORD size) override
    {
        auto it = blocks.find(id0);
        if (it == blocks.end()) return -1;
        it->second.assign(block, block + size);
        return 0;
    }
    int GetData(DWORD id0, BYTE* buffer, DWORD size) override
    {
        std::memset(buffer, 0, size);
        auto it = blocks.find(id0);
        if (it == blocks.end()) return -1;
        std::memcpy(buffer, it->second.data(), std::min<size_t>(size, it->second.size()));
        return 0;
    }
    int GetCount() override { return static_cast<int>(blocks.size()); }
    bool SettingFileExists(const char16_t*, const char16_t*) override { return false; }
    std::map<DWORD, std::vector<BYTE>> blocks;
};

class AppInfo : public IAppInfo {
public:
    std::u16string GetUtilityName() override { return u"PosUtility"; }
    std::u16string GetUtilityVersion() override { return u"1"; }
    std::u16string GetModelName() override { return u"RC-80T"; }
    std::u16string GetAutoSaveTLGFile() override { return u""; }
    const char16_t* GetPath(int type) override { return type == 1 ? work.c_str() : nullptr; }
    bool ReadString(const char16_t*, const char16_t*, char16_t*, DWORD) override { return false; }
    std::u16string work;
};

class Host : public CWnd {
public:
    Host()
    {
        on(WM_REQUEST_INTERFACE, [this](WPARAM type, LPARAM out) -> LRESULT {
            void** p = reinterpret_cast<void**>(out);
            if (type == reqif::MessageBox) *p = static_cast<IMessageBox*>(&box);
            if (type == reqif::CommandLine) *p = static_cast<ICommandLineInfo*>(&commandLine);
            if (type == reqif::AppInfo) *p = static_cast<IAppInfo*>(&app);
            return 0;
        });
        on(WM_BATCH_ENABLE, [this](WPARAM w, LPARAM) -> LRESULT {
            batchEnable.push_back(static_cast<int>(w));
            return 1;
        });
    }
    pvtest::RecordingBox box;
    pvtest::FixedCommandLine commandLine;
    AppInfo app;
    std::vector<int> batchEnable;
};

void setText(WCHAR* field, std::u16string_view text)
{
    std::memcpy(field, text.data(), text.size() * sizeof(char16_t));
    field[text.size()] = 0;
}

std::string parserIni()
{
    return plat::joinPath(plat::knownFolder(plat::KnownFolder::CommonAppData),
                          "TALVO/CommandMirror/RCMDParser.ini");
}

std::u16string iniValue(const std::u16string& section, const char16_t* key)
{
    char16_t buffer[260] = {};
    GetPrivateProfileStringW(section.c_str(), key, u"<none>", buffer, 260,
                             plat::toUtf16(parserIni()).c_str());
    return buffer;
}

class JournalPageTest : public plat::testing::MachineRootTest {
protected:
    void SetUp() override
    {
        plat::testing::MachineRootTest::SetUp();
        InitCommonControls();
        std::memset(&m_block, 0, sizeof m_block);
        m_block.nLangId = 0x409;
        const std::u16string lang = plat::toUtf16(plat::joinPath(POS_BIN_DIR, "LANG"));
        std::copy(lang.begin(), lang.end(), m_block.szLangFolder);
        m_block.pPluginDataMgr = &m_store;
        m_block.pPortLibrary = &m_unbound;
        m_block.nResolution = 203;
        setText(m_block.szPrinterName, u"RC-80T");
        // A spooler queue reached through the port connector.
        setText(m_block.portEntry.szInterface, u"NET");
        setText(m_block.portEntry.szPortName, u"192.168.0.9");
        m_block.portEntry.bUsePortPath = 1;
        setText(m_block.portEntry.szPortPath, u"sim://RC80T/WVNPRT1");
        m_block.portEntry.nOrigin = 3;
        m_store.blocks[kPage.pluginId].assign(kJournalBlockSize, 0);
        m_store.blocks[kPaperBlockId].assign(kPaperBlockRead, 0);
        m_store.blocks[kPaperBlockId][32] = 2;
        m_host.app.work = plat::toUtf16(at("work/PosUtility"));
        ASSERT_TRUE(m_host.CreateEx(0, nullptr, u"host", WS_OVERLAPPED, RECT{0, 0, 700, 500}, nullptr, 0));
        ASSERT_TRUE(m_pane.CreateEx(0, nullptr, u"pane", WS_OVERLAPPED | WS_VISIBLE, RECT{0, 0, 600, 500},
                                    nullptr, 0));
    }
    void TearDown() override
    {
        m_ctrl.reset();
        m_pane.DestroyWindow();
        m_host.DestroyWindow();
        plat::testing::MachineRootTest::TearDown();
    }
    void start()
    {
        m_ctrl = std::make_unique<CEJViewCtrl>();
        ASSERT_EQ(m_ctrl->Initialize(&m_host, &m_pane, &m_block), 0);
        m_view = m_ctrl->View();
        ASSERT_NE(m_view, nullptr);
        ASSERT_EQ(m_ctrl->ReadPrinterSettings(), 1);
    }
    void click(int id) { ::SendMessageW(m_view->m_hWnd, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }
    HWND item(int id) { return ::GetDlgItem(m_view->m_hWnd, id); }
    bool checked() { return ::SendMessageW(item(IDC_ENABLE), BM_GETCHECK, 0, 0) == BST_CHECKED; }
    void toggle()
    {
        ::SendMessageW(item(IDC_ENABLE), BM_SETCHECK, checked() ? BST_UNCHECKED : BST_CHECKED, 0);
        click(IDC_ENABLE);
    }
    int storedFlag()
    {
        JournalBlock b{};
        std::memcpy(&b, m_store.blocks[kPage.pluginId].data(), kJournalBlockSize);
        return b.journal;
    }

    QVC m_unbound{"/nonexistent"};
    Host m_host;
    CWnd m_pane;
    Store m_store;
    SharedAppInfo m_block;
    std::unique_ptr<CEJViewCtrl> m_ctrl;
    CEJView* m_view = nullptr;
};

}   // namespace

TEST_F(JournalPageTest, DefaultsAndTheSettingsListCodes)
{
    start();
    EXPECT_EQ(m_ctrl->SetDefaltDataToPluginDataMgr(0x10004), -1);
    EXPECT_EQ(m_ctrl->SetDefaltDataToPluginDataMgr(kPage.pluginId), 0);
    EXPECT_EQ(m_store.blocks[kPage.pluginId].size(), kJournalBlockSize);
    EXPECT_EQ(storedFlag(), 0);

    int count = 7;
    EXPECT_EQ(m_ctrl->CallFunction(2, reinterpret_cast<INT_PTR>(&count)), 1);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(m_ctrl->CallFunction(2, 0), -5000);

    // Code 3 fills exactly the one entry it is given room for.
    std::vector<ListEntry> entries(2);
    std::memset(entries.data(), 0x55, sizeof(ListEntry) * 2);
    ListRecord record{};
    record.entries = entries.data();
    record.count = 1;
    EXPECT_EQ(m_ctrl->CallFunction(3, reinterpret_cast<INT_PTR>(&record)), 1);
    EXPECT_EQ(std::u16string(entries[0].value), u"Disable");
    EXPECT_EQ(entries[0].label[0], 0);
    EXPECT_EQ(entries[1].label[0], 0x5555);
    record.count = 0;
    EXPECT_EQ(m_ctrl->CallFunction(3, reinterpret_cast<INT_PTR>(&record)), -5000);
    EXPECT_EQ(m_ctrl->CallFunction(3, 0), -5000);
    EXPECT_EQ(m_ctrl->CallFunction(4, 0), -9995);
}

TEST_F(JournalPageTest, ThePageIsOfferedByPortKind)
{
    struct Row {
        const char16_t* path;
        int origin;
        int expected;
    } rows[] = {
        /* 0 connector kind */ {u"sim://RC80T/WVNPRT1", 3, 1},
        /* 1 "tcp://" is never available */ {u"TCP://10.0.0.5:9100", 3, -8000},
        /* 2 not a spooler queue, no link hub */ {u"sim://RC80T", 1, -8000},
    };
    start();
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(i);
        setText(m_block.portEntry.szPortPath, rows[i].path);
        m_block.portEntry.nOrigin = rows[i].origin;
        EXPECT_EQ(m_ctrl->CallFunction(6, 0), rows[i].expected);
        m_ctrl->OnPageShown();
        EXPECT_EQ(::IsWindowEnabled(item(IDC_ENABLE)) != FALSE, rows[i].expected == 1);
        EXPECT_EQ(::IsWindowEnabled(item(IDC_OPEN)) != FALSE, rows[i].expected == 1);
    }
    EXPECT_EQ(m_host.batchEnable, std::vector<int>(3, 0));
}

TEST_F(JournalPageTest, TheQuestionDecidesAndTheBoxFollowsTheFile)
{
    start();
    m_ctrl->OnPageShown();
    ASSERT_FALSE(checked());

    // No: the box goes back and the restored state is stored; nothing is written.
    m_host.box.questionAnswer = IDNO;
    toggle();
    EXPECT_FALSE(checked());
    EXPECT_EQ(storedFlag(), 0);
    EXPECT_FALSE(plat::fileExists(parserIni()));
    ASSERT_EQ(m_host.box.calls.size(), 1u);
    EXPECT_EQ(m_host.box.calls[0].kind, msgbox::kQuestionYesNo);

    // Yes: the section is written; the connector cannot be switched without a port library, which
    // the page reports, and the box shows what the file holds.
    m_host.box.questionAnswer = IDYES;
    toggle();
    const std::u16string section = u"192.168.0.9";
    EXPECT_EQ(iniValue(section, u"Model"), u"RC-80T");
    EXPECT_EQ(iniValue(section, u"Utility"), u"PosUtility");
    EXPECT_EQ(iniValue(section, u"Port"), u"sim://RC80T/WVNPRT1");
    EXPECT_EQ(iniValue(section, u"JournalEnable"), u"1");
    EXPECT_EQ(iniValue(section, u"CouponEnable"), u"0");
    EXPECT_EQ(iniValue(section, u"PaperWidth"), u"58");
    EXPECT_EQ(iniValue(section, u"DPI"), u"203");
    ASSERT_EQ(m_host.box.calls.size(), 3u);
    EXPECT_EQ(m_host.box.calls[2].kind, msgbox::kWarning);
    EXPECT_EQ(m_host.box.calls[2].text, u"The electronic journal setting could not be changed.");
    EXPECT_TRUE(checked());
    EXPECT_EQ(storedFlag(), 1);
}

TEST_F(JournalPageTest, TheViewerButtonWithoutAViewerOrWithARefusedSection)
{
    start();
    m_ctrl->OnPageShown();
    // No viewer installed: MSG 1, nothing written.
    click(IDC_OPEN);
    ASSERT_EQ(m_host.box.calls.size(), 1u);
    EXPECT_EQ(m_host.box.calls[0].kind, msgbox::kWarning);
    EXPECT_EQ(m_host.box.calls[0].text, u"The electronic journal viewer could not be started.");
    EXPECT_FALSE(plat::fileExists(parserIni()));

    // With a viewer, a section name the file cannot take writes and starts nothing.
    const std::string viewer = plat::joinPath(plat::knownFolder(plat::KnownFolder::ProgramFiles),
                                              "TALVO/CommandMirror/JournalViewer");
    ASSERT_TRUE(outtest::copyFile(plat::joinPath(POS_BIN_DIR, "tests/JournalViewerDouble"), viewer));
    ::chmod(viewer.c_str(), 0755);
    setText(m_block.portEntry.szPortName, u"a]b\nModel=x");
    click(IDC_OPEN);
    ASSERT_EQ(m_host.box.calls.size(), 2u);
    EXPECT_FALSE(plat::fileExists(parserIni()));
    const std::string read = plat::joinPath(plat::knownFolder(plat::KnownFolder::CommonAppData),
                                            "TALVO/CommandMirror/viewer-read.txt");
    EXPECT_FALSE(plat::fileExists(read));

    // The font page's code table and character set and the printer block's font type reach the
    // section the viewer reads; it gets the section name as its one argument.
    setText(m_block.portEntry.szPortName, u"192.168.0.9");
    m_store.blocks[kFontBlockId].assign(kFontBlockSize, 0);
    m_store.blocks[kFontBlockId][40] = 16;
    m_store.blocks[kFontBlockId][44] = 3;
    m_store.blocks[kPrinterBlockId].assign(kPrinterBlockSize, 0);
    const std::u16string font = u"FontA";
    std::memcpy(m_store.blocks[kPrinterBlockId].data() + kFontTypeOffset, font.data(), font.size() * 2);
    click(IDC_OPEN);
    EXPECT_EQ(m_host.box.calls.size(), 2u);
    EXPECT_EQ(iniValue(u"192.168.0.9", u"CodeTable"), u"16");
    EXPECT_EQ(iniValue(u"192.168.0.9", u"CharSet"), u"3");
    EXPECT_EQ(plat::readFile(read).value_or(""),
              "Section=192.168.0.9\nModel=RC-80T\nPort=sim://RC80T/WVNPRT1\nFontType=FontA\nPaperWidth=58\n"
              "Arguments=1\n");
}
