// Dialogs from templates (modal and modeless), property sheets and pages, file dialogs.
#pragma once

#include "platform/ui/Wnd.h"

#include <vector>

class CPropertySheet;

class CDialog : public CWnd {
    DECLARE_DYNAMIC(CDialog)
public:
    CDialog();
    explicit CDialog(UINT templateId, CWnd* parent = nullptr);
    // A dialog from a template that is not registered as a resource.
    CDialog(const plat::ui::DialogTemplate& dialog, CWnd* parent);

    // Creates the dialog disabling its owner, runs it until EndDialog, destroys it; the result of
    // EndDialog, or -1 when the template is missing.
    virtual INT_PTR DoModal();
    // Modeless; shown when the template's style has WS_VISIBLE. CWnd's general Create stays callable.
    using CWnd::Create;
    BOOL Create(UINT templateId, CWnd* parent = nullptr);
    BOOL Create(CWnd* parent = nullptr) { return Create(m_nIDTemplate, parent); }

    virtual BOOL OnInitDialog();   // UpdateData(FALSE); true: the focus goes to the first control
    virtual void OnOK();           // UpdateData(TRUE), then EndDialog(IDOK)
    virtual void OnCancel();       // EndDialog(IDCANCEL)
    void EndDialog(int result);
    void SetDefID(UINT id);
    DWORD GetDefID() const;
    void GotoDlgCtrl(CWnd* control);
    void NextDlgCtrl() const;
    void PrevDlgCtrl() const;
    void MapDialogRect(RECT* rect) const { ::MapDialogRect(m_hWnd, rect); }

    BOOL PreTranslateMessage(MSG* msg) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    UINT m_nIDTemplate = 0;
    UINT m_nIDHelp = 0;
    CWnd* m_pParentWnd = nullptr;

    // Makes the window and controls of the template (hidden) and sends WM_INITDIALOG; child: as a
    // control of parent (a page, a form view).
    bool createFromTemplate(HWND parent, bool child, UINT childId = 0);
    const plat::ui::DialogTemplate* dialogTemplate() const;

protected:
    const plat::ui::DialogTemplate* m_template = nullptr;
    plat::ui::DialogTemplate m_ownTemplate;
    bool m_hasOwnTemplate = false;
    bool m_ended = false;
    int m_result = -1;
};

// ---- Property sheets ----
constexpr DWORD PSH_NOAPPLYNOW = 0x00000080;
constexpr DWORD PSH_HASHELP = 0x00000200;
constexpr DWORD PSP_USETITLE = 0x00000008;
constexpr DWORD PSP_HASHELP = 0x00000020;
constexpr int PSBTN_BACK = 0;
constexpr int PSBTN_NEXT = 1;
constexpr int PSBTN_FINISH = 2;
constexpr int PSBTN_OK = 3;
constexpr int PSBTN_APPLYNOW = 4;
constexpr int PSBTN_CANCEL = 5;
constexpr int PSBTN_HELP = 6;
struct PROPSHEETPAGEW {
    DWORD dwSize;
    DWORD dwFlags;
    HINSTANCE hInstance;
    LPCWSTR pszTemplate;
    LPCWSTR pszTitle;
    LPARAM lParam;
};
struct PROPSHEETHEADERW {
    DWORD dwSize;
    DWORD dwFlags;
    HWND hwndParent;
    HINSTANCE hInstance;
    LPCWSTR pszCaption;
    UINT nPages;
    UINT nStartPage;
};

class CPropertyPage : public CDialog {
    DECLARE_DYNAMIC(CPropertyPage)
public:
    explicit CPropertyPage(UINT templateId, UINT captionId = 0);
    CPropertyPage(const plat::ui::DialogTemplate& dialog, UINT captionId = 0);

    virtual BOOL OnSetActive();    // after the first time: UpdateData(FALSE)
    virtual BOOL OnKillActive();   // UpdateData(TRUE): false keeps the page shown
    void OnOK() override {}        // writes the page's values (from OnApply)
    void OnCancel() override {}
    virtual BOOL OnApply();   // OnOK(); true
    virtual void OnReset();   // OnCancel()
    virtual BOOL OnQueryCancel() { return TRUE; }
    void SetModified(BOOL changed = TRUE);
    bool isModified() const { return m_modified; }
    CPropertySheet* sheet() const { return m_sheet; }
    BOOL PreTranslateMessage(MSG*) override { return FALSE; }   // the sheet handles the dialog keys

    PROPSHEETPAGEW m_psp{};
    CString m_strCaption;

private:
    friend class CPropertySheet;
    CPropertySheet* m_sheet = nullptr;
    bool m_modified = false;
    bool m_firstSetActive = true;
};

class CPropertySheet : public CWnd {
    DECLARE_DYNAMIC(CPropertySheet)
public:
    CPropertySheet();
    explicit CPropertySheet(UINT captionId, CWnd* parent = nullptr, UINT selectPage = 0);
    explicit CPropertySheet(LPCWSTR caption, CWnd* parent = nullptr, UINT selectPage = 0);

    void AddPage(CPropertyPage* page);
    void RemovePage(CPropertyPage* page);
    void RemovePage(int index);
    int GetPageCount() const { return static_cast<int>(m_pages.size()); }
    CPropertyPage* GetPage(int index) const;
    int GetPageIndex(CPropertyPage* page) const;
    CPropertyPage* GetActivePage() const;
    int GetActiveIndex() const { return m_active; }
    BOOL SetActivePage(int index);
    BOOL SetActivePage(CPropertyPage* page) { return SetActivePage(GetPageIndex(page)); }
    CWnd* GetTabControl() const;
    void SetTitle(LPCWSTR title, UINT style = 0);
    // OK and Apply validate the shown page, then apply every page that was shown (whose window
    // exists); OK then closes. Cancel applies nothing.
    void PressButton(int button);
    virtual INT_PTR DoModal();
    using CWnd::Create;
    BOOL Create(CWnd* parent = nullptr, DWORD style = static_cast<DWORD>(-1), DWORD exStyle = 0);
    void EndDialog(int result);
    BOOL PreTranslateMessage(MSG* msg) override;
    // A page marked itself changed or unchanged: the Apply button follows.
    void pageModified();

    PROPSHEETHEADERW m_psh{};
    CString m_strCaption;
    CWnd* m_pParentWnd = nullptr;
    UINT m_nSelectPage = 0;

private:
    bool createSheetWindow(HWND owner);
    bool activate(int index, bool leaveCurrent);
    bool applyAll();
    void pressOk();
    void pressApply();
    void pressCancel();
    void wireMessages();

    std::vector<CPropertyPage*> m_pages;
    int m_active = -1;
    bool m_modal = false;
    bool m_ended = false;
    int m_result = IDCANCEL;
    RECT m_pageRect{};
};

// ---- File dialogs ----
constexpr DWORD OFN_READONLY = 0x1;
constexpr DWORD OFN_OVERWRITEPROMPT = 0x2;
constexpr DWORD OFN_HIDEREADONLY = 0x4;
constexpr DWORD OFN_NOCHANGEDIR = 0x8;
constexpr DWORD OFN_ALLOWMULTISELECT = 0x200;
constexpr DWORD OFN_PATHMUSTEXIST = 0x800;
constexpr DWORD OFN_FILEMUSTEXIST = 0x1000;
constexpr DWORD OFN_CREATEPROMPT = 0x2000;
constexpr DWORD OFN_EXPLORER = 0x80000;
struct OPENFILENAMEW {
    DWORD lStructSize;
    HWND hwndOwner;
    LPCWSTR lpstrFilter;
    LPWSTR lpstrFile;
    DWORD nMaxFile;
    LPCWSTR lpstrInitialDir;
    LPCWSTR lpstrTitle;
    DWORD Flags;
    LPCWSTR lpstrDefExt;
    DWORD nFilterIndex;   // the filter shown first and, after OK, the one chosen (1 for the first)
};

class CFileDialog : public CDialog {
public:
    CFileDialog(BOOL openFileDialog, LPCWSTR defaultExtension = nullptr, LPCWSTR fileName = nullptr,
                DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LPCWSTR filter = nullptr,
                CWnd* parent = nullptr);
    // Asks the file-dialog policy (platform/ui/MessageBox.h): IDOK with a path, or IDCANCEL.
    INT_PTR DoModal() override;
    // Shows the emulated machine with its root as drive C:, takes the initial folder in that form
    // ("C:\Temp") and answers such paths: a chosen file below the root as "C:\Temp\a.log"; one
    // outside it stays as chosen (no drive path).
    void UseMachineDrive() { m_machineDrive = true; }
    CString GetPathName() const { return m_path; }
    CString GetFileName() const;
    CString GetFileExt() const;
    CString GetFileTitle() const;
    CString GetFolderPath() const;
    OPENFILENAMEW m_ofn{};

private:
    bool m_open;
    bool m_machineDrive = false;
    CString m_defaultExtension;
    CString m_fileName;
    CString m_filter;
    CString m_path;
};
