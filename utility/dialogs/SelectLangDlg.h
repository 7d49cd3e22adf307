// The display-language dialog of the printer selection, and its two static items: a bold heading
// on a solid background and a picture painted with its top-left colour transparent.
#pragma once

#include "pagekit/LangResMgr.h"
#include "platform/ui/Afx.h"
#include "utility/dialogs/DialogResources.h"
#include "utility/include/SharedAppInfo.h"

#include <cstddef>

class CSelectLangDlg : public CDialog {
public:
    explicit CSelectLangDlg(CWnd* parent = nullptr);

    // Takes a copy of the shared block and loads the dialog's texts in its language (fallback
    // English). The result of the store's Open: 2, 1 (fallback only) or -1.
    int SetAppInfo(const SharedAppInfo& info);
    // After OK: the chosen language id and text into the caller's block.
    void CopyLanguageTo(SharedAppInfo& info) const;
    // The combo text of a language id, from the dialog's store; empty when none.
    CString GetLanguageName(int langId) const;

    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnSelectLanguage();

    SharedAppInfo m_appInfo{};
    CLangResMgr m_lang;
    CComboBox m_cmbLanguage;

private:
    int loadTexts();
};

// The language part of the shared block: the id and its text.
constexpr std::size_t kLanguagePartSize = offsetof(SharedAppInfo, nInterfaceType);
static_assert(kLanguagePartSize == 524);

class CStaticItem : public CStatic {
public:
    CStaticItem();
    ~CStaticItem() override;

    // The parent's font made bold replaces any font the item had.
    void SetBoldFont();
    COLORREF m_clrBack = RGB(255, 255, 255);

protected:
    HFONT m_hFont = nullptr;
    HBRUSH m_hBrush = nullptr;
};

class CStaticPictureItem : public CStatic {
public:
    CStaticPictureItem();
    void OnPaint() override;
};
