// The buzzer page: which buzzer the printer sounds (none, the optional buzzer, the internal one)
// and, per printer event, the pattern and repeat count it sounds; a test plays a pattern on the
// optional buzzer. A model with JSON device information keeps the settings as "Setting/Buzzer/..."
// keys, any other as customize values. The page has no block in the host's data store: the host's
// batch codes write the record the page holds.
#pragma once

#include "pages/BuzzerPage/BuzzerLogic.h"

#include "pagekit/CommonFormView.h"
#include "pagekit/LaterPageCtrl.h"
#include "pagekit/PageRequests.h"
#include "pagekit/QVSetting.h"

#include <vector>

class IEngineManager;
class IDeviceInfoManager;
class ICustomizeValueManager;
class IPrinterTestManager;

namespace buzzerpage {
inline constexpr const pagekit::LaterPage& kPage = pagekit::laterPage("BuzzerPage");
constexpr UINT IDD_BUZZER = 1001;
enum : int {
    IDC_NO_BUZZER = 1001,
    IDC_OPTIONAL_BUZZER = 1002,
    IDC_INTERNAL_BUZZER = 1003,
    IDC_GROUP = 1051,
    IDC_ERROR_LABEL = 1004,
    IDC_ERROR_COUNT = 1014,
    IDC_ERROR_PATTERN = 1017,
    IDC_PAPER_END_LABEL = 1030,
    IDC_PAPER_END_COUNT = 1031,
    IDC_PAPER_END_PATTERN = 1032,
    IDC_AUTO_CUT_LABEL = 1005,
    IDC_AUTO_CUT_COUNT = 1008,
    IDC_AUTO_CUT_PATTERN = 1018,
    IDC_DRAWER1_LABEL = 1006,
    IDC_DRAWER1_COUNT = 1009,
    IDC_DRAWER1_PATTERN = 1019,
    IDC_DRAWER2_LABEL = 1007,
    IDC_DRAWER2_COUNT = 1010,
    IDC_DRAWER2_PATTERN = 1020,
    IDC_WAIT_LABEL = 1036,
    IDC_WAIT_COUNT = 1037,
    IDC_WAIT_PATTERN = 1038,
    IDC_POWER_ON_LABEL = 1033,
    IDC_POWER_ON_COUNT = 1034,
    IDC_POWER_ON_PATTERN = 1035,
    IDC_BATTERY_LABEL = 1039,
    IDC_BATTERY_COUNT = 1040,
    IDC_BATTERY_PATTERN = 1041,
    IDC_TEST_LABEL = 1027,
    IDC_TEST_PATTERN = 1028,
    IDC_PLAY = 1029,
};
// Page texts: STR 1000 the entry put first in a pattern list of pattern kind 2; MSG 2 the test
// failed.
constexpr int kTextPatternKind2 = 1000;
constexpr int kMsgTestFailed = 2;
constexpr DWORD kJsonDeviceInfo = 768;

// The host's records of codes 3 and 21.
using pagekit::CommandBytesBuffer;
using pagekit::kListEntrySize;
using pagekit::kListTextChars;
using pagekit::kListValueOffset;
using pagekit::SettingsListRecord;

plat::ui::DialogTemplate Template();
}   // namespace buzzerpage

class CBuzzerView : public CCommonFormView, public IBatchSave {
public:
    CBuzzerView();
    ~CBuzzerView() override;

    void OnInitialUpdate() override;
    int ReadPrinterSettings() override;
    int HasChanges() override;
    int StoreSettings() override;
    void OnActivatePage() override;

    // IBatchSave.
    int BuildBatchRequest() override;
    int CheckAndStore() override;
    int FinishBatchSave(INT_PTR data) override;

    int CallFunction(int code, INT_PTR data);
    int AcquireManagers();
    void BuildRows();
    void OnBuzzerSelect(int id);
    void OnPlay();
    int LoadCustomizeValues();
    int WriteCustomizeValues();
    int AppendCustomizeCommands();

    bool IsJsonPrinter() const;
    buzzer::BuzzerSettings& Current() { return m_current; }
    const buzzer::BuzzerSettings& Saved() const { return m_saved; }
    const std::vector<buzzer::BuzzerRow>& Rows() const { return m_rows; }
    const std::vector<BYTE>& Commands() const { return m_commands; }
    int RadioIndex() const { return m_radio; }

private:
    bool ModelHas(const std::string& path, std::string* value = nullptr, std::string* option = nullptr) const;
    void CollectValues();
    void UpdateRows(int m);
    void RefillPatternLists();
    void Show(int id, bool on);
    int SelectedData(int combo, int fallbackFirst = 1) const;
    void SelectData(int combo, int data);
    int ListLines(INT_PTR data);
    int CopyCommands(INT_PTR data);
    IDeviceJsonParser* Parser(int kind) const;

    IEngineManager* m_pEngines = nullptr;
    IDeviceInfoManager* m_pDeviceInfo = nullptr;
    ICustomizeValueManager* m_pCustomizeValue = nullptr;
    IPrinterTestManager* m_pTest = nullptr;
    buzzer::BuzzerSettings m_current = buzzer::NewSettings();
    buzzer::BuzzerSettings m_saved = buzzer::NewSettings();
    std::vector<buzzer::BuzzerRow> m_rows;
    std::vector<BYTE> m_commands;
    int m_radio = 0;
    bool m_bStarted = false;
};

class CBuzzerViewCtrl : public pagekit::CLaterPageCtrl {
public:
    CBuzzerViewCtrl();
    CBuzzerView* GetView() const { return dynamic_cast<CBuzzerView*>(ActiveView()); }
    void CreateViews() override { AddView(new CBuzzerView); }
    void OnPageShown() override;
    int CallFunction(int code, INT_PTR data) override;
};
