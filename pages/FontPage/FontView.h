// The font page: the printer's default code table and default international character set, kept
// in the page's block of the host store and written to the printer by the host's batch codes, as
// JSON values on models whose settings are device information and as customize values on the
// others; Test Print prints the character tables.
#pragma once

#include "pages/FontPage/FontKeys.h"

#include "pagekit/CommonFormView.h"
#include "pagekit/ExComboBox.h"
#include "pagekit/LaterPageCtrl.h"
#include "pagekit/PageRequests.h"
#include "pagekit/QVSetting.h"
#include "utility/include/IEngineManagerFaces.h"
#include "utility/include/IPluginDataMgr.h"

#include <cstddef>
#include <vector>

namespace fontpage {

constexpr UINT IDD_FONT = 3;
constexpr int IDC_NOTE = 5007;
constexpr int IDC_CODEPAGE_LABEL = 5009;
constexpr int IDC_CODEPAGE = 5001;
constexpr int IDC_CHARSET_LABEL = 5010;
constexpr int IDC_CHARSET = 5002;
constexpr int IDC_TEST_PRINT = 5004;
constexpr const char16_t* kSection = u"QVUFNTSET_DLL";

// Messages of the page section.
constexpr int kMsgPrintFailed = 2;   // also printer state 16
constexpr int kMsgState17 = 3;
constexpr int kMsgStateOther = 4;

// The page's block in the host store.
constexpr DWORD kFontBlockId = 0x10003;
constexpr DWORD kFontBlockSize = 48;
struct FontBlock {
    PluginDataBlock head;   //  0
    INT reserved32;         // 32: 0
    INT reserved36;         // 36: 1
    INT codeTable;          // 40: the default code table (page number)
    INT characterSet;       // 44: the default international character set
};
static_assert(sizeof(FontBlock) == kFontBlockSize);
static_assert(offsetof(FontBlock, codeTable) == 40 && offsetof(FontBlock, characterSet) == 44);

// The host's records of codes 3 and 21.
using ItemTextsRequest = pagekit::SettingsListRecord;
using CommandCopyRequest = pagekit::CommandBytesBuffer;
using pagekit::kListEntrySize;
using pagekit::kListTextChars;
using pagekit::kListValueOffset;


plat::ui::DialogTemplate Template();

}   // namespace fontpage

class CFontView : public CCommonFormView, public IBatchSave {
public:
    CFontView();
    ~CFontView() override;

    void OnInitialUpdate() override;
    int ReadPrinterSettings() override;
    int HasChanges() override;
    int StoreSettings() override;
    void OnActivatePage() override;

    // IBatchSave: codes 32, 50 and 48.
    int BuildBatchRequest() override;
    int CheckAndStore() override;
    int FinishBatchSave(INT_PTR ignored) override;

    // The host's function codes, as the controller hands them on.
    int CallFunction(int code, INT_PTR data);

    int AcquireManagers();
    void ReleaseManagers();
    int ReadJsonValues();
    int ReadCustomizeValues();
    int WriteJsonValues(int parserKind);
    int WriteCustomizeValues();
    int BuildBatchCommands();
    int CopyBatchCommands(void* buffer, DWORD size);
    int GetItemCount(int* count) const;
    int GetItemTexts(fontpage::ItemTextsRequest* request);
    int WriteBackupJson();
    void TestPrint();

    bool IsJsonModel() const { return m_bJsonModel; }
    const fontpage::FontBlock& Block() const { return m_block; }
    const std::vector<BYTE>& BatchCommands() const { return m_batchCommands; }

private:
    struct Item {
        int label;
        int combo;
        const JSONKey::ISetting* key;
        int customizeNumber;
        INT fontpage::FontBlock::*word;
    };
    bool ModelIsJson();
    void LoadBlock(fontpage::FontBlock& block);
    void CollectSelections();
    void ShowSelections();
    CExComboBox& ComboOf(const Item& item);
    bool ReopenPortFor(DWORD mode);

    JSONKey::Setting::Font::DefaultCodetable m_codetableKey;
    JSONKey::Setting::Font::DefaultInternationalCharacter m_characterKey;
    std::vector<Item> m_items;
    CExComboBox m_cmbCodePage;
    CExComboBox m_cmbCharSet;
    fontpage::FontBlock m_block{};
    fontpage::FontBlock m_saved{};
    IEngineManager* m_pEngines = nullptr;
    IDeviceInfoManager* m_pDeviceInfo = nullptr;
    ICustomizeValueManager* m_pCustomizeValue = nullptr;
    IPrinterTestManager* m_pPrinterTest = nullptr;
    bool m_bJsonModel = false;
    bool m_bModelAsked = false;
    bool m_bReady = false;
    std::vector<BYTE> m_batchCommands;
};

class CFontViewCtrl : public pagekit::CLaterPageCtrl {
public:
    static constexpr const pagekit::LaterPage& kPage = pagekit::laterPage("FontPage");
    CFontViewCtrl();

    void CreateViews() override;
    void OnPageShown() override;
    int SetDefaltDataToPluginDataMgr(DWORD id0) override;
    int CallFunction(int code, INT_PTR data) override;

private:
    CFontView* View() const;
};
