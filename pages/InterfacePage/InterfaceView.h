// The interface page's view (dialog 4): one pane per interface of the printer on the tab control,
// and below it the interface-wide settings. The view owns the panes and drives them only through
// IConfigPort; the page's block is shared with them.
#pragma once

#include "pages/InterfacePage/BTSecurityManager.h"
#include "pages/InterfacePage/ConfigPort.h"
#include "pages/InterfacePage/InterfaceWide.h"
#include "pages/InterfacePage/InterfaceWrite.h"

#include "pagekit/CommonFormView.h"
#include "pagekit/PageDefaults.h"
#include "pagekit/QVSetting.h"

#include "platform/ui/Resources.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class IDeviceInfoManager;
class ICustomizeValueManager;
class IEngineManager;
class IRequestApp;

namespace interfacepage {

constexpr UINT IDD_INTERFACE = 4;
enum : int {
    IDC_TAB = 100,
    IDC_SET = 103,
    IDC_MAIN_LABEL = 104,
    IDC_MAIN = 105,
    IDC_WAIT_LABEL = 106,
    IDC_WAIT = 107,
    IDC_SELECT_LABEL = 108,
    IDC_SELECT = 109,
    IDC_TETHERING_LABEL = 110,
    IDC_TETHERING = 111,
};
inline constexpr char16_t kSection[] = u"QVUIFSTG_DLL";
constexpr int kInterfaceLineText = 100;   // page STR: the name of the connected interface's line
constexpr int kOutOfBuffer = -5001;
plat::ui::DialogTemplate interfaceTemplate();

// The pane kinds of the printer's interfaces, in tab order: from the printer's interface keys when
// its data are loaded (a reader answers a key path with its text, nothing when it cannot be read),
// else the connected interface's kind (and Bluetooth behind a network port whose unit is one).
// Each kind appears once; an interface type outside 1 to 5 gives no kind.
enum PaneKind { SerialPane = 0, ParallelPane = 1, UsbPane = 2, NetworkPane = 3, BluetoothPane = 4 };
std::vector<int> PaneKinds(bool loaded, const JsonReader& read, int connectedType,
                           const std::u16string& unitName);

// The host's record of code 21: the caller's buffer and its capacity.
struct DependDataBuffer {
    BYTE* buffer;
    DWORD size;
};

// The host's record of code 3: the lines it gave room for, after 512 bytes the page leaves alone.
struct HostInfoLines {
    BYTE reserved[512];
    InfoLine* lines;
    DWORD count;
};
static_assert(offsetof(HostInfoLines, lines) == 512);

}   // namespace interfacepage

class CInterfaceView : public CCommonFormView, public IBatchSave, public interfacepage::IInterfaceWriteHost {
public:
    CInterfaceView();
    ~CInterfaceView() override;

    int ReadPrinterSettings() override;
    int HasChanges() override;
    int ApplySettings() override;
    int StoreSettings() override;
    void OnActivatePage() override;
    void OnInitialUpdate() override;

    virtual int BackupSettings();
    virtual int PrepareDependData(int* size);
    virtual int CopyDependData(interfacepage::DependDataBuffer* data);
    virtual int WriteDependData();
    virtual int GetInfoLineCount(int* out);
    virtual int GetInfoLines(interfacepage::HostInfoLines* table);
    virtual void OnTabSelChange();
    virtual void OnSet();
    virtual void SetPanesDeviceInfoManager();
    virtual int StoreJsonValues(int parserKind);

    // IBatchSave: the panes' questions and the JSON values into the batch request; a store when
    // anything changed; the JSON values taken again after the batch write.
    int BuildBatchRequest() override;
    int CheckAndStore() override;
    int FinishBatchSave(INT_PTR data) override;

    void CollectValues() override;
    int AcquireManagers();
    void SetupMainInterface();
    void FillMainInterfaceCombo();
    void SetupInterfaceSelect();
    void SetupTethering();
    int ReadMainInterface();
    int WriteMainInterface() override;

    const std::vector<interfacepage::IConfigPort*>& Panes() const { return m_panes; }
    InterfaceBlock& Block() { return m_block; }
    CInterfaceSelectSetting& Selection() { return m_selection; }
    CTetheringSetting& TetheringSetting() { return m_tethering; }
    int ConnectedType() const;
    const interfacepage::CInterfaceWrite& Write() const { return m_write; }

    // IInterfaceWriteHost: what the write of Set needs of this view.
    CCommonFormView& WriteView() override { return *this; }
    std::vector<interfacepage::IConfigPort*> WritePanes() override { return m_panes; }
    BYTE* WriteBlock() override { return reinterpret_cast<BYTE*>(&m_block); }
    BYTE* WriteSavedBlock() override { return reinterpret_cast<BYTE*>(&m_saved); }
    int WriteRunMode() override { return m_nRunMode; }
    void RefreshAfterWrite() override;
    void EnableSetButton(bool enable) override;
    int SerialDipSwitchStep() override;
    bool HasMainInterface() override { return m_bMainInterface; }
    interfacepage::ChoiceState InterfaceSelection() override;
    void CommitInterfaceSelection() override { m_selection.m_nSaved = m_selection.m_nCurrent; }
    interfacepage::ChoiceState Tethering() override;
    void CommitTethering() override { m_tethering.m_nSaved = m_tethering.m_nCurrent; }
    ICustomizeValueManager* WriteCustomizeValues() override;
    IMemorySwitchManager* WriteMemorySwitches() override { return m_tethering.MemorySwitches(); }
    IDeviceInfoManager* WriteDeviceInfo() override { return m_pDeviceInfo; }
    IAppInfo* WriteAppInfo() override { return m_pAppInfo; }
    bool WritePortLoaded() override { return PortLoaded(); }
    DWORD WritePortClose() override { return PortClose(); }
    DWORD WritePortOpen(DWORD mode) override { return PortOpen(mode); }
    DWORD WritePortTest(PortEntry& entry) override { return PortCommunicationTest(entry); }
    DWORD WritePortSetting(PortEntry& entry) override;

protected:
    // A pane of a kind with its window made as a child of the view; null for a kind this build has
    // no pane of, or whose window cannot be made.
    virtual interfacepage::IConfigPort* ConstructPane(int kind);
    void CreatePanes();
    void OnDestroy() override;

private:
    void AddPaneTabs();
    void ShowComboItems(int comboId, const std::vector<std::pair<std::u16string, int>>& items);
    int SelectedData(int comboId, bool firstWhenNone) const;
    bool HasSelection(int comboId) const;
    void SelectData(int comboId, int data, bool firstWhenNone);
    void ShowControl(int id, bool show);
    interfacepage::IConfigPort* ConnectedPane() const;

    std::vector<interfacepage::IConfigPort*> m_panes;
    InterfaceBlock m_block{};
    InterfaceBlock m_saved{};
    std::vector<BYTE> m_dependData;
    WORD m_nWriteOption = 0;
    int m_nRunMode = 0;
    SharedAppInfo* m_pAppInfoBlock = nullptr;
    IDeviceInfoManager* m_pDeviceInfo = nullptr;
    ICustomizeValueManager* m_pCustomizeValues = nullptr;
    interfacepage::IConfigPort* m_pSerialPane = nullptr;
    CInterfaceSelectSetting m_selection;
    CTetheringSetting m_tethering;
    bool m_bMainInterface = false;
    interfacepage::ConnectedPort* m_pConnectedPort = nullptr;
    interfacepage::CSettingEngineCalls m_engineCalls;
    IEngineManager* m_pEngines = nullptr;
    bool m_bHeldInfo = false, m_bHeldValues = false;
    bool m_bSelectionSupported = false, m_bTetheringSupported = false;
    interfacepage::CInterfaceWrite m_write{*this};
};
