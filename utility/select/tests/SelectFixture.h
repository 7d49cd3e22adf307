// A fresh machine root with a port list of simulated printers, a program folder with the English
// language file, and doubles of the host objects the selection dialog is handed.
#pragma once

#include "utility/connection/ConnectionManager.h"
#include "utility/include/IAppInfo.h"
#include "utility/include/ICommandLineInfo.h"
#include "utility/include/IEngineManagerFaces.h"
#include "utility/include/IMessageBox.h"
#include "utility/model/ModelInfo.h"
#include "utility/select/PrinterSelectDlg.h"

#include "platform/base/Path.h"
#include "platform/base/Strings.h"
#include "platform/ui/MessageBox.h"
#include "testing/SuiteTesting.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace seltest {

// The assertion ends only this helper. The test is marked as failed, but its caller runs on.
inline void writeText(const std::string& path, const std::string& text)
{
    ASSERT_TRUE(suitetest::writeText(path, text));
}

// Keeps a record of each box and returns the set answer at once, so no test waits for a person.
class Boxes final : public IMessageBox {
public:
    struct Shown {
        HWND owner;
        unsigned kind;
        std::u16string text;
    };
    std::vector<Shown> shown;
    int answer = IDOK;
    // Runs after the box is recorded and before the answer is returned, so the caller is still
    // inside Show. A message posted from here is handled later.
    std::function<void(HWND owner)> onShow;
    int Show(HWND owner, unsigned kind, const std::u16string& text, const std::u16string*) override
    {
        shown.push_back({owner, kind, text});
        if (onShow) onShow(owner);
        return answer;
    }
};

class CommandLine final : public ICommandLineInfo {
public:
    // Read at each GetMode call; a test sets it before it opens the dialog.
    int mode = 0;
    bool GetValue(int, char16_t*, unsigned*) override { return false; }
    int GetMode() override { return mode; }
};

class App final : public IAppInfo {
public:
    std::u16string folder;
    std::u16string GetUtilityName() override { return u"PosUtility"; }
    std::u16string GetUtilityVersion() override { return u"1.00"; }
    std::u16string GetModelName() override { return u"RC-80T"; }
    std::u16string GetAutoSaveTLGFile() override { return {}; }
    // The pointer leads into folder and is good only as long as that string is not changed. Types
    // other than 0 get an empty text, not null.
    const char16_t* GetPath(int type) override { return type == 0 ? folder.c_str() : u""; }
    bool ReadString(const char16_t*, const char16_t*, char16_t*, DWORD) override { return false; }
};

// The device information: Load answers from a script (then 1), from the dialog's worker thread.
class DeviceInfo final : public IDeviceInfoManager {
public:
    // Load runs on the worker thread, and the lock covers its look into the script. The tests fill
    // the script before they start the reading.
    std::mutex lock;
    std::vector<int> script;
    // Atomic because the worker counts while the test may read from its own thread.
    std::atomic<int> loads{0};
    // Still -1 if SetLoadFlag was never called.
    std::atomic<int> loadFlag{-1};
    bool loaded = false;
    int RegisterCallback(EngineCallback, void*) override { return 1; }
    int UnregisterCallback() override { return 1; }
    int GetJOSNParser(int, IDeviceJsonParser** p) override
    {
        *p = nullptr;
        return -5002;
    }
    int Load() override
    {
        std::lock_guard<std::mutex> l(lock);
        // Takes the count before the increase, so the first call reads entry 0. With a script of
        // two entries, calls 0 and 1 answer from it and call 2 gives 1; an empty script gives 1
        // from the start.
        const int n = loads++;
        return n < static_cast<int>(script.size()) ? script[static_cast<size_t>(n)] : 1;
    }
    void Unload() override {}
    bool IsLoad() override { return loaded; }
    int GetCommand(int, int, const void*, DWORD, BYTE*, DWORD*) override { return 0; }
    int ModeIn() override { return 0; }
    int ModeOut() override { return 0; }
    int SetDeviceInfo(int) override { return 0; }
    int GetValueLength(const char*, DWORD*) override { return -5003; }
    int GetValueAsInt(const char*, int*) override { return -5003; }
    int GetValue(const char*, char*, DWORD) override { return -5003; }
    int SetBlockData(const char*, const char*, const BYTE*, DWORD, int) override { return 1; }
    int GetBlockData(const char*, const char*, BYTE*, DWORD, DWORD*, int) override { return 1; }
    int DeleteBlockData(const char*, const char*) override { return 1; }
    int GetBlockDataInfo(IDeviceJsonParser**) override { return 1; }
    void SetLoadFlag(BYTE flag) override { loadFlag = flag; }
    int SetValue(const char*, const char*, int) override { return 1; }
};

// The port list every test starts with: two printers the model database knows, one it does not.
constexpr const char* kPortList = "[WVNPRT1]\nKind=USB\nTarget=sim://RC80T\nDeviceName=RC-80T\n\n"
                                  "[BT1]\nKind=BT\nTarget=sim://RC80T\nDeviceName=RC-80T\n\n"
                                  "[ODD1]\nKind=USB\nTarget=sim://RC80T\nDeviceName=NoSuchModel\n";

class SelectFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Comes first, as the paths used by the rest of SetUp are taken from this installation.
        m_install.emplace("selecttest");
        m_base = m_install->base();
        m_root = m_install->root();
        m_program = m_install->program();
        auto lang = plat::readFile(std::string(POS_SOURCE_DIR) + "/utility/data/LANG/0409.DAT");
        ASSERT_TRUE(lang);
        // English is the only language file written, so a choice of another language finds none.
        writeText(plat::joinPath(m_program, "LANG/0409.DAT"), *lang);
        ASSERT_TRUE(suitetest::writePortList(kPortList));
        m_model.SetFolder(plat::toUtf16(POS_BIN_DIR));
        // The path ends in a slash, as GetPath hands it out unchanged.
        m_app.folder = plat::toUtf16(m_program + "/");
        // Made after the port list has been written. The next line stops SetUp if the port library
        // did not load, since the tests depend on it.
        m_connection = std::make_unique<CConnectionManager>(std::string(POS_BIN_DIR));
        ASSERT_TRUE(m_connection->GetPortLib()->IsLoaded());
        plat::ui::setModalHandler(nullptr);
    }
    void TearDown() override
    {
        // Handlers hold references to local variables of the test body, which are gone by now, so
        // none may stay set.
        plat::ui::setModalHandler(nullptr);
        // The connection goes before the installation whose files it works on. A test may have
        // reset it already; a second reset does nothing.
        m_connection.reset();
        m_install.reset();
    }

    // The pointers lead to members of the fixture, which outlive a dialog made in a test body. The
    // broker and wlan fields keep their defaults.
    CPrinterSelectDlg::Host host()
    {
        CPrinterSelectDlg::Host h;
        h.messageBox = &m_boxes;
        h.commandLine = &m_commandLine;
        h.appInfo = &m_app;
        h.modelInfo = &m_model;
        h.deviceInfo = &m_deviceInfo;
        h.connection = m_connection.get();
        h.portLibrary = m_connection->GetPortLibEx();
        return h;
    }
    SharedAppInfo block() const
    {
        // Zeroed first, so the texts copied in below are terminated by the zeros behind them.
        SharedAppInfo info{};
        info.nLangId = 1033;
        const std::u16string id = u"0409";
        std::copy(id.begin(), id.end(), info.szLangId);
        // Names the folder that holds the file 0409.DAT written by SetUp, so the id and the folder
        // together lead to it.
        const std::u16string folder = plat::toUtf16(m_program + "/LANG");
        std::copy(folder.begin(), folder.end(), info.szLangFolder);
        return info;
    }
    // Gives the dialog its host and then its block. A test that needs another run mode or queue
    // source sets it before this call.
    void prepare(CPrinterSelectDlg& dialog)
    {
        dialog.SetHost(host());
        dialog.SetAppInfo(block());
    }

    std::optional<suitetest::Installation> m_install;
    std::string m_base, m_root, m_program;
    Boxes m_boxes;
    CommandLine m_commandLine;
    App m_app;
    CModelInfoManager m_model;
    DeviceInfo m_deviceInfo;
    std::unique_ptr<CConnectionManager> m_connection;
};

}   // namespace seltest
