// TAboutForm: the small modal "About" dialog: a logo, the title label and OK. Esc closes it.
#pragma once

#include "platform/ui/Afx.h"

namespace journalviewer {

class TAboutForm : public CDialog {
public:
    enum : int { IDC_IMAGETALVO = 1201, IDC_PANEL = 1202, IDC_IMAGEICON = 1203, IDC_LABELT = 1204 };
    explicit TAboutForm(CWnd* parent = nullptr);
    ~TAboutForm() override;
    // The per-language caption and title (English unless set before DoModal).
    CString caption = u"About Electronic Journal";
    CString title = u"Electronic Journal Ver.4.00";

    BOOL OnInitDialog() override;

private:
    HBITMAP m_logo = nullptr;
};

}   // namespace journalviewer
