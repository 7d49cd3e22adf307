// TResultForm: the modal report of the days selected in the main form: receipts and coupons per
// day with the total row, the coupon files found, and its export as a CSV file. The report is
// built by journalviewer_core (JournalStore's report mode); the form shows it.
#pragma once

#include "journalviewer/JournalStore.h"
#include "platform/ui/Afx.h"

namespace journalviewer {

class TResultForm : public CDialog {
public:
    enum : int { IDC_LISTVIEW = 1301, IDC_FILELISTVIEW = 1302, IDC_EXPORTCSV = 1303 };
    static constexpr int kWidth = 563, kHeight = 393, kFileListHeight = 108;
    explicit TResultForm(CWnd* parent = nullptr);

    // What the form shows, set before DoModal.
    Report report;
    Language language = Language::English;
    CString caption = u"Report";
    CString exportCaption = u"Export CSV File...";

    BOOL OnInitDialog() override;
    void ExortCSVFileButtonClick();

private:
    CListCtrl m_list;
    CListCtrl m_files;
};

}   // namespace journalviewer
