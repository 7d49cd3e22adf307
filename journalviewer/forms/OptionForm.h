// TOptionForm: the modal option dialog. Reads the connected printer's settings and stored logos
// (Get), lists them with a preview of each logo, and with OK feeds them to the renderer and keeps
// them in "JournalViewer.ini". What it lists and applies is the main form's (over
// journalviewer_core); the form only shows it.
#pragma once

#include "journalviewer/OptionRows.h"
#include "platform/ui/Afx.h"

namespace journalviewer {

class TMainForm;

class TOptionForm : public CDialog {
public:
    enum : int {
        IDC_LABEL = 1401,
        IDC_LABEL0,
        IDC_LISTVIEW,
        IDC_PANEL,
        IDC_IMAGE,
        IDC_PROGRESSLABEL,
        IDC_PROGRESSBAR,
        IDC_PERCENT,
        IDC_GETBUTTON,
        IDC_KANJICHECKBOX,
    };
    static constexpr int kWidth = 705, kHeight = 433;
    static constexpr int kBarMax = 1000;

    explicit TOptionForm(TMainForm& main);
    ~TOptionForm() override;

    BOOL OnInitDialog() override;
    void GetButtonClick();
    void OkButtonClick();
    void ListViewChange(int item, bool stateChange);
    // The list as the main form last filled it.
    void showRows();
    // The preview as shown (half the logo's size), or null when hidden.
    HBITMAP preview() const { return m_preview; }

private:
    void enableButtons(bool enable);
    void showProgress(std::int32_t bar, const std::string& percent, const std::string& text);

    TMainForm& m_main;
    CListCtrl m_list;
    HBITMAP m_preview = nullptr;
};

}   // namespace journalviewer
