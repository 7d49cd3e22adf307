// The bottom band of the main frame: the batch-save button, which writes the pending settings of
// every page in one request (the hidden page of BatchSaveView.h does the work), the modified marks
// of the pages, and the report of the save's outcome.
#pragma once

#include "utility/frame/BandBackground.h"
#include "utility/frame/MenuDLLProc.h"

#include "pagekit/LangResMgr.h"

#include "platform/ui/Frame.h"

#include <array>
#include <memory>
#include <string>

class CBatchSaveViewCtrl;
class IAppInfo;
class ICommandLineInfo;
class IMessageBox;
class IModelInfoManager;
struct SharedAppInfo;

namespace batchsave {
constexpr COLORREF kTopLineColour = 0x8B2010;   // red 16, green 32, blue 139
constexpr int kTopLineWidth = 3;
constexpr int kTopLineY = 3;
}   // namespace batchsave

class CUtilBatchSaveView : public CFormView {
    DECLARE_DYNCREATE(CUtilBatchSaveView)
public:
    CUtilBatchSaveView();
    ~CUtilBatchSaveView() override;

    void OnInitialUpdate() override;
    void OnDraw(CDC* dc) override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnDestroy() override;
    virtual void OnEraseBkgnd(CDC* dc);
    virtual void OnBatchSave();

    // The menu entries of the run; the button is shown when a page takes part in the batch save.
    void SetItems(CWnd* frame, const MenuItemList* items);
    // 1: the certificate-renewal page asked the program to end; the frame closes without asking.
    int GetCloseCheck() const;
    bool IsChanged() const { return m_anModified[0] != 0 || m_anModified[1] != 0; }
    bool ButtonShown() const;
    void ClearModified() { m_anModified = {0, 0}; }
    CBatchSaveViewCtrl* Controller() const { return m_pCtrl.get(); }

    // Report of a result; whether the program stays open.
    bool ReportResult(int result) { return Report(result, false); }
    bool ReportResultAfterRestart(int result) { return Report(result, true); }

    // The two flag sets: WM_BATCH_SET_MODIFIED (wParam the set, 0 or 1; lParam its bits, 0 for bit 0).
    std::array<DWORD, 2> m_anModified{0, 0};
    bool m_bEnabled = true;

protected:
    bool Report(int result, bool afterRestart);
    std::u16string Msg(int id) const;
    std::u16string MultiLine(int firstId) const;
    int ShowMessage(unsigned kind, const std::u16string& text);
    void CloseAfterReport();
    void UpdateButton();
    bool IsNetPort() const;
    std::u16string UtilityName() const;
    void PlaceBackground();
    void AcquireHostParts();

    CWnd* m_pFrame = nullptr;
    const MenuItemList* m_pItems = nullptr;
    const MenuItemList* m_pAsked = nullptr;
    SharedAppInfo* m_pBlock = nullptr;
    IMessageBox* m_pBox = nullptr;
    IAppInfo* m_pAppInfo = nullptr;
    ICommandLineInfo* m_pCommandLine = nullptr;
    IModelInfoManager* m_pModelInfo = nullptr;
    CLangResMgr m_texts;

private:
    std::unique_ptr<CBatchSaveViewCtrl> m_pCtrl;
    CBandBackground m_background;
};
