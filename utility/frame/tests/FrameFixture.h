// A program folder in a fresh machine root with the test pages, a language file and a menu file,
// a host broker of fakes, and the main frame built from them.
#pragma once

#include "utility/frame/ExpandMenuView.h"
#include "utility/frame/FrameHost.h"
#include "utility/frame/MainFrame.h"
#include "utility/frame/UtilBatchSaveView.h"
#include "utility/frame/UtilDummyView.h"
#include "utility/frame/UtilStatusView.h"
#include "utility/frame/tests/SamplePage.h"
#include "utility/include/IAppInfo.h"
#include "utility/include/ICommandLineInfo.h"
#include "utility/include/ILocalizeManager.h"
#include "utility/include/IMessageBox.h"
#include "utility/include/IRequestApp.h"
#include "utility/include/SharedAppInfo.h"
#include "utility/plugindata/PluginDataMgr.h"

#include "platform/base/Module.h"
#include "platform/base/Path.h"
#include "platform/base/Strings.h"
#include "platform/base/Sync.h"
#include "platform/ui/Afx.h"
#include "testing/SuiteTesting.h"

#include <dlfcn.h>

#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace frametest {

// Reports each option as absent and leaves an empty string where the buffer has room. The mode is
// set by open().
class FakeCommandLine : public ICommandLineInfo {
public:
    bool GetValue(int, char16_t* buffer, unsigned* length) override
    {
        if (buffer && length && *length) buffer[0] = 0;
        return false;
    }
    int GetMode() override { return mode; }
    int mode = 0;
};

class FakeAppInfo : public IAppInfo {
public:
    std::u16string GetUtilityName() override { return u"Setup Utility"; }
    std::u16string GetUtilityVersion() override { return u"1.00"; }
    std::u16string GetModelName() override { return u"RC-80T"; }
    std::u16string GetAutoSaveTLGFile() override { return {}; }
    const char16_t* GetPath(int) override { return u""; }
    // Finds no entry: the buffer becomes an empty string and the result is false.
    bool ReadString(const char16_t*, const char16_t*, char16_t* buffer, DWORD size) override
    {
        if (buffer && size) buffer[0] = 0;
        return false;
    }
};

// Answers from a queue (IDYES when it is empty) and records what was asked.
class FakeMessageBox : public IMessageBox {
public:
    // The three vectors grow together, so index i describes the same box in each. Visibility is
    // sampled during the call because the owner may be shown or hidden later; a null owner counts
    // as not visible.
    int Show(HWND owner, unsigned kind, const std::u16string& text, const std::u16string*) override
    {
        asked.push_back(text);
        kinds.push_back(kind);
        ownerVisible.push_back(owner && IsWindowVisible(owner));
        if (answers.empty()) return IDYES;
        int a = answers.front();
        answers.pop_front();
        return a;
    }
    std::deque<int> answers;
    std::vector<std::u16string> asked;
    std::vector<unsigned> kinds;
    std::vector<bool> ownerVisible;
};

// Reads sections from the language file in the folder that SetUp assigns. The language is fixed at
// 0x409 and SetLanguage has no effect.
class FakeLocalize : public ILocalizeManager {
public:
    bool Load(const std::u16string& section, CLangResMgr* reader) override
    {
        if (!reader || reader->Open(folder, 0x409, 0x409) == -1) return false;
        return reader->LoadSection(section) == 0;
    }
    void SetLanguage(int) override {}
    int GetLanguage() override { return 0x409; }
    std::u16string folder;
};

class FakeBroker : public IRequestApp {
public:
    // An unknown type still returns 0 and leaves *out untouched, so a caller has to set its
    // pointer to null first and test the pointer, not the result.
    int GetInterface(unsigned type, void** out) override
    {
        if (!out) return 0;
        switch (type) {
        // Each case casts to the interface before the pointer becomes void*, because the caller
        // will read it back as that interface, not as the fake's class.
        case reqif::CommandLine: *out = static_cast<ICommandLineInfo*>(&commandLine); break;
        case reqif::MessageBox: *out = static_cast<IMessageBox*>(&messageBox); break;
        case reqif::AppInfo: *out = static_cast<IAppInfo*>(&appInfo); break;
        case reqif::PluginData: *out = static_cast<IPluginDataMgr*>(store); break;
        case reqif::Localize: *out = static_cast<ILocalizeManager*>(&localize); break;
        default: break;
        }
        return 0;
    }
    FakeCommandLine commandLine;
    FakeMessageBox messageBox;
    FakeAppInfo appInfo;
    FakeLocalize localize;
    // Borrowed from the fixture, which sets it in SetUp; null until then.
    IPluginDataMgr* store = nullptr;
};

// MSG_100 stands in two sections with different texts, so a message is identified by section and
// key together.
inline const char* kLangText = "[MENU_ITEM_STR]\n"
                               "STR_5=Printer Settings\n"
                               "STR_6=Batch Page\n"
                               "STR_7=Hidden Page\n"
                               "STR_8=Plain Page\n"
                               "STR_99=Loading\n"
                               "[MAIN_WINDOW_STR]\n"
                               "STR_0=Communicating with the printer\n"
                               "[MAIN_WINDOW_MSG]\n"
                               "MSG_100=Settings of %s were changed. Close anyway?\n"
                               "[PLUGIN_COMMON_MSG]\n"
                               "MSG_100=Input is not finished.\n"
                               "MSG_101=Leave the page?\n";

// One entry of a menu file.
struct Entry {
    // A null dll or string leaves that line out of the menu file.
    int id;
    int selecting;
    int parent;
    const char* dll;
    const char* string;
};

// Owns all that the frame borrows: program folder, shared block, plug-in store, lock and broker. A
// test writes its menu file, calls open() and then works on the returned frame; TearDown takes it
// apart again.
class FrameFixture : public plat::testing::MachineRootTest {
protected:
    void SetUp() override
    {
        MachineRootTest::SetUp();
        m_folder = at("Program");
        std::filesystem::create_directories(m_folder + "/LANG");
        // Copies give the test its own library paths, which moduleLoaded() relies on. This
        // overload of copy_file throws if a library was not built.
        for (const char* so : {"SamplePageBatch.so", "SamplePageHidden.so", "SamplePagePlain.so",
                               "SamplePageDecorated.so", "BrokenPage.so"})
            std::filesystem::copy_file(std::string(POS_BIN_DIR) + "/tests/framepages/" + so,
                                       m_folder + "/" + so);
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // anything reads it.
        std::ofstream(m_folder + "/LANG/0409.DAT") << kLangText;
        InitCommonControls();
        // Clears the whole block, so it must come before the fields are filled.
        std::memset(&m_block, 0, sizeof m_block);
        m_block.nLangId = 0x409;
        const std::u16string lang = plat::toUtf16(m_folder + "/LANG");
        // The extra character carries the terminator: a folder name of 20 characters copies 21,
        // which is 42 bytes.
        std::memcpy(m_block.szLangFolder, lang.c_str(), (lang.size() + 1) * sizeof(char16_t));
        m_block.pPluginDataMgr = &m_store;
        InitializeCriticalSection(&m_lock);
        m_block.pCommLock = &m_lock;
        m_broker.store = &m_store;
        m_broker.localize.folder = lang;
        // The environment belongs to the process, so a value set by one test would reach the next;
        // it is cleared here and again in TearDown.
        unsetenv("SAMPLE_PAGE_INIT_RESULT");
    }
    void TearDown() override
    {
        // The window goes first, then the host, then the messages still queued. The lock is
        // deleted last because the shared block points to it until then. A test that never called
        // open() has no host, hence the null check.
        if (CMainFrame* f = m_host ? m_host->Frame() : nullptr) f->DestroyWindow();
        m_host.reset();
        plat::win::pumpUntilIdle();
        DeleteCriticalSection(&m_lock);
        unsetenv("SAMPLE_PAGE_INIT_RESULT");
        MachineRootTest::TearDown();
    }

    void writeMenu(const std::string& file, const std::vector<Entry>& entries, const std::string& head = {})
    {
        std::ofstream out(m_folder + "/" + file);
        out << head;
        int n = 0;
        for (const Entry& e : entries) {
            // Sections are numbered by position from 0, not by id: the entry with id 4 in kMenu is
            // written as [MENUITEM_3].
            out << "[MENUITEM_" << n++ << "]\nITEMID=" << e.id << "\nSELECTING=" << e.selecting
                << "\nPARENTITEMID=" << e.parent << "\n";
            if (e.dll) out << "USE_DLL_NAME=" << e.dll << "\n";
            if (e.string) out << "STRING=" << e.string << "\n";
        }
    }

    // Returns null if the shell command fails; the host is kept even then, for TearDown to clean
    // up. The connection value is captured by copy, since the function passed to Attach can be
    // called after open() has returned.
    CMainFrame* open(int mode = 0, DWORD connection = 0)
    {
        m_broker.commandLine.mode = mode;
        FrameContext ctx;
        ctx.programFolder = m_folder;
        ctx.logPixels = 96;
        // Samples the block's saving flag at the moment of the save, so a test can check that it
        // was set during the call and not just afterwards.
        ctx.saveSettingsFile = [this](CWnd*) {
            m_savedWhileFlag = m_block.bSavingFile;
            ++m_saves;
        };
        m_host = std::make_unique<CMainFrameHost>(ctx);
        m_host->Attach(&m_broker, &m_block, [connection] { return connection; });
        m_host->RegisterTemplate();
        if (!m_host->ProcessShellCommand()) return nullptr;
        m_host->ShowMainFrame();
        // The start-up's reading of the printer warns in this broker (no connection manager, no
        // printer-information library); the tests look at the boxes that come after it.
        startupBoxes = m_broker.messageBox.asked;
        // The recordings are emptied but queued answers are not: those queued before open() go to
        // the start-up boxes first, and the rest remain for later ones.
        m_broker.messageBox.asked.clear();
        m_broker.messageBox.kinds.clear();
        m_broker.messageBox.ownerVisible.clear();
        return m_host->Frame();
    }

    // Valid only after open() has returned a frame.
    CUtilExpandMenuView* tree() { return m_host->Frame()->MenuTree(); }
    std::vector<std::u16string> startupBoxes;

    // Gives null for a page that does not export the probe function, so test the result before
    // use.
    static SamplePageProbe* probeOf(const CMenuItem& item)
    {
        auto fn = plat::symbol<SamplePageProbeFn>(item.m_proc.Module(), kSamplePageProbe);
        return fn ? fn() : nullptr;
    }
    bool moduleLoaded(const char* so) const
    {
        // RTLD_NOLOAD yields a handle only if the library is already in the process, but that
        // handle still adds a reference. Without the dlclose the check itself would keep the page
        // loaded.
        void* h = dlopen((m_folder + "/" + so).c_str(), RTLD_NOW | RTLD_NOLOAD);
        if (h) dlclose(h);
        return h != nullptr;
    }
    // Keeps the order of the list, so a test can compare order as well as content.
    static std::vector<int> ids(const MenuItemList& list)
    {
        std::vector<int> out;
        for (const auto& p : list) out.push_back(p->m_nId);
        return out;
    }

    std::string m_folder;
    SharedAppInfo m_block;
    CPluginDataMgr m_store;
    CRITICAL_SECTION m_lock{};
    FakeBroker m_broker;
    // Declared after the block, store, lock and broker, so it is destroyed before them even if
    // TearDown did not reset it.
    std::unique_ptr<CMainFrameHost> m_host;
    int m_saves = 0;
    // Stays -1 until a save happens, which tells "never saved" from "saved with the flag at 0".
    int m_savedWhileFlag = -1;
};

// The usual menu: a heading over the batch page, the hidden page, a broken and a missing library,
// and the plain page.
inline const std::vector<Entry> kMenu = {
    {1, 0, 0, nullptr, "MENU_5"},
    {2, 1, 1, "SamplePageBatch.so", "MENU_6"},
    {3, 1, 1, "SamplePageHidden.so", "MENU_7"},
    {4, 1, 1, "BrokenPage.so", "MENU_8"},
    {5, 1, 1, "NoSuchPage.so", "MENU_8"},
    {6, 1, 1, "SamplePagePlain.so", "MENU_8"},
};

}   // namespace frametest
