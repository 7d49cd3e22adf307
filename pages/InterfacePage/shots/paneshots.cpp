// paneshots: each port pane of the interface page in a window of its own, fed as the page feeds it
// (texts from the program's language folder, a model's capabilities, the printer's keys, the
// connected port), for the presentation's pictures (POSSUITE_SCREENSHOT_DIR).
#include "platform/ui-qt/UiQt.h"

#include "pages/InterfacePage/ConfigCOM.h"
#include "pages/InterfacePage/PortPanes.h"

#include "pagekit/tests/MapParser.h"
#include "utility/include/ILocalizeManager.h"
#include "utility/include/IModelInfo.h"
#include "utility/include/IRequestApp.h"

#include "platform/base/Path.h"
#include "platform/base/Strings.h"

#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <memory>

namespace {

using namespace interfacepage;

// Answers capability questions from the keys map, which main fills after building the window and
// before DoModal, since the pane asks while the dialog initializes. Lookups by number or through
// std::string find nothing.
class Models : public IModelInfoManager {
public:
    bool GetByPathA(const char* path, char* value, DWORD size, char*, DWORD) override
    {
        auto it = path ? keys.find(path) : keys.end();
        // A value needs room for its terminator too, so "1" takes a buffer of at least 2. One that
        // does not fit is refused rather than cut short.
        if (it == keys.end() || !value || it->second.size() >= size) return false;
        std::memcpy(value, it->second.c_str(), it->second.size() + 1);
        return true;
    }
    bool GetInt(DWORD, int*, char*, DWORD) override { return false; }
    bool GetStringW(DWORD, char16_t*, DWORD, char16_t*, DWORD) override { return false; }
    bool GetStringA(DWORD, char*, DWORD, char*, DWORD) override { return false; }
    bool IsSupported(DWORD key) override { return key == 768; }
    // Tells only that the key is present; a key whose value is "0" exists as well.
    bool Exists(const char* path) override { return path && keys.count(path); }
    bool Load(const std::u16string&) override { return true; }
    bool IsModelAvailable(const char16_t*) override { return true; }
    bool GetByPath(const std::string&, std::string&, std::string*) override { return false; }
    bool GetById(DWORD, std::string&, std::string*) override { return false; }
    void SetFolder(const std::u16string&) override {}
    bool LoadFile(const std::string&) override { return true; }
    bool GetModelList(std::vector<std::string>&) override { return false; }
    std::map<std::string, std::string> keys;
};

// Reads the real texts from the LANG folder in the program folder, with English as both languages,
// so the pictures do not depend on a language setting.
class Localizer : public ILocalizeManager {
public:
    bool Load(const std::u16string& section, CLangResMgr* reader) override
    {
        const std::u16string folder = plat::toUtf16(plat::joinPath(plat::programFolder(), "LANG"));
        // The order matters: a null reader stops the chain, and a section is loaded only once the
        // folder has opened. Open reports success above 0, LoadSection with 0.
        return reader && reader->Open(folder, kEnglishLangId, kEnglishLangId) > 0 &&
            reader->LoadSection(section) == 0;
    }
    void SetLanguage(int) override {}
    int GetLanguage() override { return kEnglishLangId; }
};

// Hands out pointers to its own members, so it must outlive whatever asked for them.
class Broker : public IRequestApp {
public:
    int GetInterface(unsigned type, void** out) override
    {
        // The cast to the interface comes before the pointer turns into void*, because the
        // receiver casts back to that interface. A type not handled here leaves *out as it was,
        // and the result is 0 either way.
        if (type == reqif::ModelInfo || type == reqif::ModelInfoAlias)
            *out = static_cast<IModelInfoManager*>(&models);
        if (type == reqif::Localize) *out = static_cast<ILocalizeManager*>(&localizer);
        return 0;
    }
    Models models;
    Localizer localizer;
};

// The printer's data as it was read.
class PrinterData : public IDeviceInfoManager {
public:
    int RegisterCallback(EngineCallback, void*) override { return 0; }
    int UnregisterCallback() override { return 0; }
    // Every parser kind gets the same held parser, which stays owned by this object.
    int GetJOSNParser(int, IDeviceJsonParser** parser) override
    {
        *parser = &held;
        return 1;
    }
    int Load() override { return 1; }
    void Unload() override {}
    bool IsLoad() override { return true; }
    int GetCommand(int, int, const void*, DWORD, BYTE*, DWORD*) override { return 0; }
    int ModeIn() override { return 1; }
    int ModeOut() override { return 1; }
    int SetDeviceInfo(int) override { return 1; }
    int GetValueLength(const char*, DWORD*) override { return 0; }
    int GetValueAsInt(const char*, int*) override { return 0; }
    int GetValue(const char*, char*, DWORD) override { return 0; }
    int SetBlockData(const char*, const char*, const BYTE*, DWORD, int) override { return 0; }
    int GetBlockData(const char*, const char*, BYTE*, DWORD, DWORD*, int) override { return 0; }
    int DeleteBlockData(const char*, const char*) override { return 0; }
    int GetBlockDataInfo(IDeviceJsonParser**) override { return 0; }
    void SetLoadFlag(BYTE) override {}
    int SetValue(const char*, const char*, int) override { return 0; }
    // The key texts the panes read; main sets them before DoModal.
    pvtest::MapParser held;
};

// Copies the terminator along with the text. The field's size is not known here, so the caller
// picks texts that fit.
void put(WCHAR* field, const std::u16string& text)
{
    std::memcpy(field, text.c_str(), (text.size() + 1) * sizeof(WCHAR));
}

// A window of the tab's size holding one pane, made and fed as the view does.
class PaneWindow : public CDialog {
public:
    // Takes over the pane; after, if given, runs once the pane shows its values. Main adds keys
    // and record texts between this constructor and DoModal.
    PaneWindow(const char16_t* title, std::unique_ptr<CConfigPort> pane, int connected,
               std::function<void(CConfigPort&)> after = {})
        : CDialog(frame(title), nullptr), m_pane(std::move(pane)), m_after(std::move(after))
    {
        // Zeroing comes first, since it would wipe the defaults filled in next.
        std::memset(&m_block, 0, sizeof m_block);
        FillPluginDataDefaults(kInterfaceBlockId, &m_block);
        std::memset(&m_record, 0, sizeof m_record);
        m_record.nInterfaceType = connected;
    }
    // Runs the pane through its set-up in a fixed order: create the window, hand over record,
    // block and services, then initialize, read and show.
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        CConfigPort& p = *m_pane;
        p.CreatePane(this);
        p.SetConnectedInterface(m_record.nInterfaceType);
        p.MoveTo(6, 6, 0, 0);
        p.SetPortInfo(&m_record);
        p.SetPluginData(reinterpret_cast<BYTE*>(&m_block));
        // Both services must be set before Initialize and ReadSettings, which get texts,
        // capabilities and printer keys through them.
        p.SetRequestApp(&broker);
        p.SetDeviceInfoManager(&data);
        // The handle is 0 because no setting engine is bound here; the values come from the
        // printer's keys.
        p.Initialize(0);
        p.ReadSettings();
        p.ShowValues();
        // Runs after ShowValues, which would otherwise overwrite the selection it makes, and
        // before the pane becomes visible.
        if (m_after) m_after(p);
        p.ShowPane(SW_SHOW);
        return TRUE;
    }
    // These members are declared before m_pane and so destroyed after it; the pane holds pointers
    // to them and to the block.
    Broker broker;
    PrinterData data;
    ConnectedPort m_record;

private:
    // Static because the constructor calls it for the base class, before any member of this object
    // exists.
    static plat::ui::DialogTemplate frame(const char16_t* title)
    {
        plat::ui::DialogTemplate t;
        t.caption = title;
        t.cx = 292;
        t.cy = 172;
        return t;
    }
    InterfaceBlock m_block;
    std::unique_ptr<CConfigPort> m_pane;
    std::function<void(CConfigPort&)> m_after;
};

}   // namespace

// Shows the four panes one after another, each in its own scope so that a window and its data are
// gone before the next is built. Returns 2 without a display, otherwise 0.
int main(int argc, char** argv)
{
    plat::uiqt::Attachment screen(argc, argv);
    if (screen.mode() == plat::uiqt::Mode::Headless) {
        std::fprintf(stderr, "paneshots: no display; set DISPLAY, or POSSUITE_SCREENSHOT_DIR for pictures\n");
        return 2;
    }
    {
        // Two switch banks, the switches deciding; 4800 chosen needs position 7 on.
        PaneWindow w(u"Serial pane", std::make_unique<CConfigCOM>(), 1, [](CConfigPort& p) {
            // CB_SETCURSEL does not notify the parent, so CBN_SELCHANGE is sent by hand; without
            // it the pane would not learn of the choice and the switch positions would not follow.
            HWND speed = ::GetDlgItem(p.m_hWnd, compane::IDC_SPEED);
            ::SendMessageW(speed, CB_SETCURSEL, 0, 0);
            ::SendMessageW(p.m_hWnd, WM_COMMAND, MAKEWPARAM(compane::IDC_SPEED, CBN_SELCHANGE),
                           reinterpret_cast<LPARAM>(speed));
        });
        w.broker.models.keys = {{"Interface/Serial/Support", "2"},
                                {"Interface/Serial/Parity/Support", "1"},
                                {"Interface/Serial/DataBit/Support", "1"},
                                {"Interface/Serial/FlowControl/Support", "1"},
                                {"DipSw/Support", "1"}};
        // Bank 2 at zero has the software bit clear in either position, so the switches decide.
        // Bank 1 at zero means 9600, no parity, 8 data bits and DTR/DSR; choosing 4800 turns its
        // target into 0x40, position 7.
        w.data.held.values = {{"PrinterSpec/Device/DipSwitch1", "00000000"},
                              {"PrinterSpec/Device/DipSwitch2", "00000000"}};
        w.DoModal();
    }
    {
        PaneWindow w(u"Parallel pane", std::make_unique<CConfigParallel>(), 2);
        w.DoModal();
    }
    {
        PaneWindow w(u"USB pane", std::make_unique<CConfigUSB>(), 3);
        // Interface/USB/PD is not among the keys, so this model has no power-delivery mode.
        w.broker.models.keys = {{"Interface/USB/Support", "1"}};
        w.data.held.values = {{"Setting/Interface/USB/Class", "Printer"}};
        put(w.m_record.entry.szInterfaceUnit, u"RC-80T");
        put(w.m_record.entry.szHardwareVersion, u"1.10");
        put(w.m_record.entry.szUsbId, u"USB001");
        put(w.m_record.entry.szUsbInfo, u"MFG:Suite;CMD:ESC/POS;MDL:RC-80T;");
        w.DoModal();
    }
    {
        PaneWindow w(u"Network pane", std::make_unique<CConfigNetwork>(), 4);
        put(w.m_record.entry.szInterfaceUnit, u"10BASE-T/100BASE-TX");
        // The MAC address travels in the record's device id field.
        put(w.m_record.entry.szDeviceId, u"00:26:AB:12:34:56");
        put(w.m_record.entry.szHardwareVersion, u"1.00");
        put(w.m_record.entry.szSoftwareVersion, u"2.10");
        w.DoModal();
    }
    std::printf("paneshots: %d pictures\n", plat::uiqt::screenshotsSaved());
    return 0;
}
