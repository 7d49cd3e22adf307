// The paper-saving page: the printer's seven paper-reduction settings in drop-down lists beside a
// normal and a reduced sample receipt. The page keeps its values in the host's data store (block
// 0x10006) and never writes on its own: the host's batch save and restore drive the writes through
// the function codes. A model with JSON device information holds the values as "Setting/ARP/..."
// keys; any other model as customize values 101 to 106 and 13.
#pragma once

#include "pages/PaperSavePage/PaperReduceSampleCtrl.h"
#include "pages/PaperSavePage/PaperSaveLogic.h"

#include "pagekit/CommonFormView.h"
#include "pagekit/LaterPageCtrl.h"
#include "pagekit/PageRequests.h"
#include "pagekit/QVSetting.h"

#include <array>
#include <vector>

class IDeviceInfoManager;
class ICustomizeValueManager;
class IEngineManager;

namespace papersave {
constexpr UINT IDD_PAPER_SAVE = 6;
enum : int {
    IDC_UPPER_LABEL = 12003,
    IDC_UPPER = 5001,
    IDC_LOWER_LABEL = 12004,
    IDC_LOWER = 5002,
    IDC_LINE_SPACE_LABEL = 12005,
    IDC_LINE_SPACE = 5005,
    IDC_LINE_FEED_LABEL = 12006,
    IDC_LINE_FEED = 5006,
    IDC_BARCODE_LABEL = 12007,
    IDC_BARCODE = 5007,
    IDC_BACK_FEED_LABEL = 12012,
    IDC_BACK_FEED = 12013,
    IDC_CHARACTER_LABEL = 12015,
    IDC_CHARACTER = 12016,
    IDC_NORMAL_LABEL = 12008,
    IDC_NORMAL_SAMPLE = 12011,
    IDC_REDUCED_LABEL = 12009,
    IDC_REDUCED_SAMPLE = 12010,
    IDC_UNUSED_PICTURE = 12002,
};
inline constexpr char16_t kSection[] = u"QVUPAPERSTG_DLL";
constexpr int kConfirmFirstText = 100;   // captions 100, 101, ... make the back-feed question

// The model database's entries of the page.
inline constexpr char kBarcodeSupport[] = "ARP/BarcodeHightReduction/Support";
inline constexpr char kBackFeedSupport[] = "ARP/BackFeedTopMargin/Support";
inline constexpr char kBackFeedRange[] = "ARP/BackFeedTopMargin/Range";
inline constexpr char kCharacterSupport[] = "ARP/ReductionRatioCH/Support";
constexpr DWORD kJsonDeviceInfo = 768;

// The customize values in block order.
inline constexpr int kCustomizeNumbers[kValueCount] = {101, 102, 103, 104, 105, 13, 106};

// The host's records of codes 3 and 21.
using pagekit::CommandBytesBuffer;
using pagekit::kListEntrySize;
using pagekit::kListTextChars;
using pagekit::kListValueOffset;
using pagekit::SettingsListRecord;

// One item of ICustomizeValueManager::Set.
struct CustomizeItem {
    BYTE number;
    BYTE zero;
    WORD value;
};
static_assert(sizeof(CustomizeItem) == 4);

plat::ui::DialogTemplate Template();
}   // namespace papersave

class CPapreReductionView : public CCommonFormView, public IBatchSave {
public:
    CPapreReductionView();
    ~CPapreReductionView() override;

    void OnInitialUpdate() override;
    int ReadPrinterSettings() override;
    int HasChanges() override;
    int StoreSettings() override;
    void OnActivatePage() override;

    // IBatchSave.
    int BuildBatchRequest() override;
    int CheckAndStore() override;
    int FinishBatchSave(INT_PTR ignored) override;

    // The host's function codes, as the controller hands them on.
    int CallFunction(int code, INT_PTR data);

    int ReadJsonValues();
    int ReadCustomizeValues();
    int WriteJsonValues(int kind);
    int WriteCustomizeValues();
    int BuildBatchCommands();
    void CollectValues();
    bool ConfirmBackFeed();
    void ApplyModelCapabilities();

    int BindingCount() const { return static_cast<int>(m_bindings.size()); }
    bool IsAvailable(int value) const { return m_available[static_cast<std::size_t>(value)]; }
    const papersave::BackFeedRange& Range() const { return m_range; }
    const papersave::PaperReductionBlock& Current() const { return m_current; }
    const papersave::PaperReductionBlock& Saved() const { return m_saved; }
    const std::vector<BYTE>& Commands() const { return m_commands; }
    CPaperReduceSampleCtrl m_normalSample;
    CPaperReduceSampleCtrl m_reducedSample;

private:
    struct Binding {
        int label;
        int combo;
        int value;   // papersave::Value
    };
    int AcquireManagers();
    void ReleaseManagers();
    bool ModelHas(const char* path, std::string* text = nullptr) const;
    bool IsJsonPrinter() const;
    void TakeBlockFromStore();
    void SelectValues();
    void SetSampleParameter(int combo);
    void SetAllSampleParameters();
    int ListCount(INT_PTR data) const;
    int ListLines(INT_PTR data);
    int CopyCommands(INT_PTR data);
    int SelectedData(int combo, int* data) const;

    IEngineManager* m_pEngines = nullptr;
    IDeviceInfoManager* m_pDeviceInfo = nullptr;
    ICustomizeValueManager* m_pCustomizeValue = nullptr;
    papersave::PaperReductionBlock m_current{};
    papersave::PaperReductionBlock m_saved{};
    std::array<bool, papersave::kValueCount> m_available{};
    papersave::BackFeedRange m_range;
    std::vector<Binding> m_bindings;
    std::vector<BYTE> m_commands;
    bool m_bStarted = false;
};

class CPapreReductionViewCtrl : public pagekit::CLaterPageCtrl {
public:
    static constexpr const pagekit::LaterPage& kPage = pagekit::laterPage("PaperSavePage");
    CPapreReductionViewCtrl();

    CPapreReductionView* GetView() const { return dynamic_cast<CPapreReductionView*>(ActiveView()); }
    void CreateViews() override { AddView(new CPapreReductionView); }
    void OnPageShown() override;
    int CallFunction(int code, INT_PTR data) override;
    int SetDefaltDataToPluginDataMgr(DWORD id0) override;
};
