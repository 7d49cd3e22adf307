// What the page controller and the request runner need of a page's view. The page view base
// (CCommonFormView) derives from this and adds the host interfaces, texts and reconnect logic.
#pragma once

#include "platform/ui/Frame.h"

class CFormViewCtrl;
class IMessageBox;

class CPageView : public CFormView {
    DECLARE_DYNAMIC(CPageView)
public:
    explicit CPageView(UINT templateId) : CFormView(templateId), m_nDialogId(templateId) {}
    explicit CPageView(const plat::ui::DialogTemplate& dialog) : CFormView(dialog), m_nDialogId(dialog.id) {}

    // Base answers of a view that keeps no settings.
    virtual bool KeepWindowOnFinalize() { return false; }
    virtual int ReadPrinterSettings() { return 1; }
    virtual int HasChanges() { return 0; }
    virtual bool CanLeavePage() { return true; }
    virtual int CheckMenuState() { return 0; }
    virtual int StoreSettings() { return 1; }
    // The page's own write to the printer (the save question's Yes outside the file run modes).
    virtual int ApplySettings() { return 1; }
    virtual void OnActivatePage();

    void SetController(CFormViewCtrl* ctrl) { m_pController = ctrl; }
    CFormViewCtrl* GetController() const { return m_pController; }
    void SetEngineHandle(INT_PTR handle) { m_engineHandle = handle; }
    INT_PTR GetEngineHandle() const { return m_engineHandle; }
    UINT GetDialogId() const { return m_nDialogId; }
    // The host's message box (interface type 3); the view asks for it on first use.
    IMessageBox* GetMessageBox();

protected:
    CFormViewCtrl* m_pController = nullptr;
    INT_PTR m_engineHandle = 0;
    IMessageBox* m_pMessageBox = nullptr;
    UINT m_nDialogId;
};
