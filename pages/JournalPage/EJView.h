// The electronic-journal page: one check box switches the journal of the selected printer on or
// off at the command emulator (after a question), one button opens the journal viewer on that
// printer. The work is CEmulatorSettings'; the page keeps the journal flag in its 36-byte block.
#pragma once

#include "pagekit/CommonFormView.h"
#include "pagekit/LaterPageCtrl.h"
#include "utility/include/IPluginDataMgr.h"

#include "platform/ui/Ctrl.h"
#include "platform/ui/Dialog.h"

#include <cstdint>
#include <string>

class CEmulatorSettings;

namespace journalpage {

inline constexpr const pagekit::LaterPage& kPage = pagekit::laterPage("JournalPage");
constexpr UINT IDD_JOURNAL = 8;
enum : int { IDC_ENABLE = 10019, IDC_OPEN = 5003 };
constexpr DWORD kJournalBlockSize = 36;
// Other pages' blocks the page reads: the paper kind, the font page's code table and character
// set, the printer settings' font type text.
constexpr DWORD kPaperBlockId = 0x10005;
constexpr DWORD kPaperBlockRead = 360;
constexpr DWORD kFontBlockId = 0x10003;
constexpr DWORD kFontBlockSize = 48;
constexpr DWORD kPrinterBlockId = 0x10001;
constexpr DWORD kPrinterBlockSize = 1172;
constexpr size_t kFontTypeOffset = 752;
constexpr size_t kFontTypeChars = 89;
// Page texts: MSG 0 the question, 1 no viewer, 2 the switch failed; STR 0 off, 1 on.
constexpr int kMsgConfirm = 0;
constexpr int kMsgNoViewer = 1;
constexpr int kMsgSwitchFailed = 2;

struct JournalBlock {
    PluginDataBlock head;
    std::int32_t journal;   // 1 on, 0 off
};
static_assert(sizeof(JournalBlock) == kJournalBlockSize);

// One entry of the host's settings list: the label, then at byte 512 the value.
struct ListEntry {
    WCHAR label[256];
    WCHAR value[256];
};
static_assert(sizeof(ListEntry) == 1024 && offsetof(ListEntry, value) == 512);

// The host's record of function code 3: the entries it gave room for, after 512 bytes the page
// leaves alone.
struct ListRecord {
    BYTE reserved[512];
    ListEntry* entries;
    DWORD count;
};
static_assert(offsetof(ListRecord, entries) == 512);

plat::ui::DialogTemplate Template();

}   // namespace journalpage

// A check box on the page's grey: its background is painted with a solid 0xF0F0F0 brush, its text
// drawn transparent.
class CCheckBoxItem : public CButton {
public:
    CCheckBoxItem();
    ~CCheckBoxItem() override;
    CCheckBoxItem(const CCheckBoxItem&) = delete;
    CCheckBoxItem& operator=(const CCheckBoxItem&) = delete;

private:
    HBRUSH m_brush = nullptr;
};

class CEJView : public CCommonFormView {
public:
    CEJView();

    void DoDataExchange(CDataExchange* dx) override;
    void OnInitialUpdate() override;
    int ReadPrinterSettings() override;
    void OnActivatePage() override;

    virtual int GetListCount(int* count);
    virtual int GetListTexts(journalpage::ListRecord* record);
    virtual int CheckAvailable();
    virtual void OnJournalCheck();
    virtual void OnOpenViewer();

    bool JournalFlag() const { return m_block.journal != 0; }

protected:
    // Binds the printer the host has selected; false when it cannot be handled.
    virtual bool Bind(CEmulatorSettings& settings);
    void RefreshControls();
    void StoreBlock();
    std::u16string PageText(const LangTextMap& map, int id) const;

    CCheckBoxItem m_check;
    CButton m_open;
    journalpage::JournalBlock m_block{};
};

class CEJViewCtrl : public pagekit::CLaterPageCtrl {
public:
    CEJViewCtrl();
    void CreateViews() override;
    void OnPageShown() override;
    int SetDefaltDataToPluginDataMgr(DWORD id0) override;
    int CallFunction(int code, INT_PTR data) override;
    CEJView* View() const;
};
