/*
 * Builds the modal report dialog from a template in memory and fills its two lists from the
 * finished Report the caller has stored in the form. The constructor only passes on the template
 * and ties the export button to its handler. The lists are filled in OnInitDialog, so the report,
 * language and captions must be set before DoModal. The export does not read the lists back: it
 * asks the same Report for its CSV text, in the same language, and writes that to the file the
 * user picks.
 */
#include "journalviewer/forms/ResultForm.h"

#include "platform/base/Path.h"
#include "platform/base/Strings.h"

namespace journalviewer {

namespace {

// 563 x 393 pixels of client area at the 8-point base units (6 x 13): the report above, the
// coupon files below it and the buttons' panel at the bottom.
plat::ui::DialogTemplate resultTemplate()
{
    using K = plat::ui::ControlKind;
    // Pixels become dialog units by integer division, which rounds down: the width 563 gives 563 *
    // 4 / 6 = 375 and the height 393 gives 393 * 8 / 13 = 241.
    auto dx = [](int px) { return px * 4 / 6; };
    auto dy = [](int px) { return px * 8 / 13; };
    constexpr int panel = 36;
    // What the file list and the button panel leave over: 393 - 108 - 36 = 249 pixels. The file
    // list starts at this height, so the two lists meet without a gap.
    const int listHeight = TResultForm::kHeight - TResultForm::kFileListHeight - panel;
    plat::ui::DialogTemplate t;
    t.caption = u"Report";
    t.cx = dx(TResultForm::kWidth);
    t.cy = dy(TResultForm::kHeight);
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_CENTER;
    t.items = {
        {TResultForm::IDC_LISTVIEW, K::ListView, u"", 0, 0, dx(TResultForm::kWidth), dy(listHeight),
         LVS_REPORT | LVS_SINGLESEL | LVS_NOSORTHEADER | WS_BORDER},
        {TResultForm::IDC_FILELISTVIEW, K::ListView, u"", 0, dy(listHeight), dx(TResultForm::kWidth),
         dy(TResultForm::kFileListHeight), LVS_REPORT | LVS_SINGLESEL | LVS_NOSORTHEADER | WS_BORDER},
        {TResultForm::IDC_EXPORTCSV, K::PushButton, u"Export CSV File...", 6, dy(TResultForm::kHeight - 28), 90, 14},
        {IDOK, K::PushButton, u"OK", dx(TResultForm::kWidth) - 56, dy(TResultForm::kHeight - 28), 50, 14,
         BS_DEFPUSHBUTTON},
    };
    return t;
}

std::u16string u16(const std::string& s) { return plat::toUtf16(s); }

}   // namespace

TResultForm::TResultForm(CWnd* parent) : CDialog(resultTemplate(), parent)
{
    onCommand(IDC_EXPORTCSV, [this] { ExortCSVFileButtonClick(); });
}

BOOL TResultForm::OnInitDialog()
{
    SetWindowText(caption.GetString());
    SetDlgItemText(IDC_EXPORTCSV, exportCaption.GetString());
    // The list members have no window until they are attached to the dialog's controls, so this
    // comes before any other call on m_list; the same holds for m_files below.
    m_list.SubclassDlgItem(IDC_LISTVIEW, this);
    m_list.SetExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
    const std::vector<std::string> headings = report.headings(language);
    // Column 0 stays blank, so heading c goes to column c + 1 and the cell texts below shift by
    // one in the same way.
    m_list.InsertColumn(0, u"", LVCFMT_RIGHT, 20);
    for (size_t c = 0; c < headings.size(); ++c)
        m_list.InsertColumn(static_cast<int>(c + 1), u16(headings[c]).c_str(), c == 0 ? LVCFMT_LEFT : LVCFMT_RIGHT,
                            c < 3 ? 80 : 40);
    for (size_t r = 0; r < report.rows.size(); ++r) {
        const int row = m_list.InsertItem(static_cast<int>(r), u"");
        const auto& texts = report.rows[r];
        // report.columns counts the blank column too: with 5 columns at most 4 texts of a row are
        // shown, and a shorter row leaves its last cells empty.
        for (size_t k = 0; k < texts.size() && static_cast<int>(k + 1) < report.columns; ++k)
            m_list.SetItemText(row, static_cast<int>(k + 1), u16(texts[k]).c_str());
    }
    m_files.SubclassDlgItem(IDC_FILELISTVIEW, this);
    m_files.SetExtendedStyle(LVS_EX_FULLROWSELECT);
    m_files.InsertColumn(0, u"No.", LVCFMT_LEFT, 40);
    m_files.InsertColumn(1, u"Coupon file name", LVCFMT_LEFT, 200);
    m_files.InsertColumn(2, u"", LVCFMT_LEFT, 200);
    for (size_t k = 0; k < report.files.size(); ++k) {
        const int row = m_files.InsertItem(static_cast<int>(k), u16("[" + std::to_string(k + 1) + "]").c_str());
        m_files.SetItemText(row, 1, u16(report.files[k].name).c_str());
        m_files.SetItemText(row, 2, u16(std::to_string(report.files[k].time)).c_str());
    }
    return CDialog::OnInitDialog();
}

void TResultForm::ExortCSVFileButtonClick()
{
    CFileDialog dialog(FALSE, u"csv", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, u"CSV Files|*.csv||", this);
    // Cancelling the file dialog ends the export without a message; only a failed write reports an
    // error.
    if (dialog.DoModal() != IDOK) return;
    if (!plat::writeFileAtomic(plat::toUtf8(dialog.GetPathName().str()), report.csv(language)))
        ::MessageBoxW(m_hWnd, u"Can not save file.", u"Error", MB_OK | MB_ICONERROR);
}

}   // namespace journalviewer
