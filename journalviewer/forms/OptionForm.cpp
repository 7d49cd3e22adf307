/*
 * Shows the modal option dialog: the printer's settings in a list, a half-size preview of the
 * chosen logo, and the progress of a read. The form holds no settings of its own; the rows live in
 * the main form, and showRows copies them into the list when the dialog opens and after each
 * successful Get. Get hands the main form a progress callback for the length of the read, and OK
 * has the main form apply what it holds. A list index doubles as an index into the main form's
 * rows, so both must keep the same order.
 */
#include "journalviewer/forms/OptionForm.h"

#include "journalviewer/forms/MainForm.h"

#include "journalviewer/Captions.h"
#include "platform/base/File.h"
#include "platform/base/Strings.h"
#include "platform/gdi/Image.h"

namespace journalviewer {

namespace {

// Stays Japanese: OnInitDialog replaces the label and Get button texts by language but not this
// one, as the box is hidden for other languages.
constexpr const char16_t* kKanjiCaption = u"漢字モードINコマンドを付加する";

// 705 x 433 pixels of client area at the 8-point base units (6 x 13): the explanation above, the
// printer-information list with the logo preview beside it, the Kanji box, the progress and the
// buttons below.
plat::ui::DialogTemplate optionTemplate()
{
    using K = plat::ui::ControlKind;
    using F = TOptionForm;
    // Dialog units are a quarter of the base width and an eighth of the base height. The division
    // truncates, so a height of 433 pixels becomes 266 units, about 432 pixels on screen.
    auto dx = [](int px) { return px * 4 / 6; };
    auto dy = [](int px) { return px * 8 / 13; };
    plat::ui::DialogTemplate t;
    t.caption = u"Option";
    t.cx = dx(F::kWidth);
    t.cy = dy(F::kHeight);
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_CENTER;
    t.items = {
        {F::IDC_LABEL, K::Static, u"プリンターから設定値を吸出し、電子ジャーナルの画像表示を印刷結果と同じイメージにします。",
         dx(8), dy(8), dx(689), dy(16)},
        {F::IDC_LABEL0, K::Static, u"", dx(8), dy(26), dx(689), dy(16)},
        {F::IDC_LISTVIEW, K::ListView, u"", dx(8), dy(50), dx(370), dy(296),
         LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_NOCOLUMNHEADER | WS_BORDER},
        {F::IDC_PANEL, K::GroupBox, u"", dx(390), dy(44), dx(307), dy(302)},
        {F::IDC_IMAGE, K::Picture, u"", dx(400), dy(60), dx(287), dy(276)},
        {F::IDC_KANJICHECKBOX, K::CheckBox, kKanjiCaption, dx(8), dy(354), dx(370), dy(18), BS_AUTOCHECKBOX},
        {F::IDC_GETBUTTON, K::PushButton, u"プリンターから設定値を吸出し", dx(390), dy(352), dx(307), dy(26),
         BS_MULTILINE},
        {F::IDC_PROGRESSLABEL, K::Static, u"", dx(8), dy(384), dx(480), dy(14)},
        {F::IDC_PERCENT, K::Static, u"100.0 %", dx(490), dy(384), dx(100), dy(14), SS_RIGHT},
        {F::IDC_PROGRESSBAR, K::Progress, u"", dx(8), dy(402), dx(582), dy(22), PBS_SMOOTH},
        {IDOK, K::PushButton, u"OK", dx(617), dy(402), dx(80), dy(22), BS_DEFPUSHBUTTON},
    };
    return t;
}

std::u16string u16(const std::string& s) { return plat::toUtf16(s); }

struct ErrorText {
    const char16_t* text;
    const char16_t* caption;
};
// By the list's language order: Japanese, both Chinese, Korean, English.
constexpr ErrorText kNoSettings[] = {
    {u"プリンターから設定情報を取得できませんでした。", u"エラー"},
    {u"无法从打印机获取设置信息。", u"错误"},
    {u"無法從印表機取得設定資訊。", u"錯誤"},
    {u"프린터에서 설정 정보를 가져올 수 없습니다.", u"오류"},
    {u"Setting information could not be obtained from the printer.", u"Error"},
};

// Half the picture's size, nearest neighbour; black and white (by brightness) when monochrome.
HBITMAP halfSize(const plat::gdi::Dib& from, bool monochrome)
{
    // At least one pixel each way, so a logo one pixel wide or high still gives a bitmap.
    const int width = std::max(1, from.width / 2), height = std::max(1, from.height / 2);
    auto to = plat::gdi::makeDib(width, height, 24, true);
    if (!to) return nullptr;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Scales by the real ratio instead of doubling, which keeps odd sizes in range: from
            // width 5 to width 2, x = 0 and 1 read source columns 0 and 2.
            COLORREF c = from.pixel(x * from.width / width, y * from.height / height);
            if (monochrome) {
                // The weights add up to 100, so light stays within 0 to 255. Pure green gives 150
                // and turns white, pure red gives 76 and turns black.
                const int light = (GetRValue(c) * 30 + GetGValue(c) * 59 + GetBValue(c) * 11) / 100;
                c = light < 128 ? RGB(0, 0, 0) : RGB(255, 255, 255);
            }
            to->setPixel(x, y, c);
        }
    // The caller owns the returned bitmap and must delete it.
    return plat::gdi::createBitmap(*to);
}

}   // namespace

TOptionForm::TOptionForm(TMainForm& main) : CDialog(optionTemplate(), &main), m_main(main)
{
    onCommand(IDC_GETBUTTON, [this] { GetButtonClick(); });
    onCommand(IDOK, [this] { OkButtonClick(); });
    // Written to the main form at each click, not at OK, so the choice stays even when the dialog
    // is closed another way.
    onCommand(IDC_KANJICHECKBOX, [this] {
        m_main.kanjiChecked = IsDlgButtonChecked(IDC_KANJICHECKBOX) == BST_CHECKED;
    });
    onNotify(IDC_LISTVIEW, LVN_ITEMCHANGED, [this](NMHDR* h, LRESULT*) {
        const auto* n = reinterpret_cast<const NMLISTVIEW*>(h);
        ListViewChange(n->iItem, (n->uChanged & LVIF_STATE) != 0);
    });
}

TOptionForm::~TOptionForm()
{
    // A static control does not free a bitmap set with STM_SETIMAGE, so the form deletes the last
    // one.
    if (m_preview) DeleteObject(m_preview);
}

BOOL TOptionForm::OnInitDialog()
{
    const UiLanguage language = m_main.language();
    auto text = [language](Caption which) { return u16(journalviewer::caption(language, which)); };
    SetWindowText(text(Caption::OptionForm).c_str());
    SetDlgItemText(IDC_LABEL, text(Caption::OptionLabel).c_str());
    SetDlgItemText(IDC_LABEL0, text(Caption::OptionLabel0).c_str());
    SetDlgItemText(IDC_GETBUTTON, text(Caption::GetButton).c_str());
    // The Kanji box is shown while the user interface is Japanese.
    ::ShowWindow(::GetDlgItem(m_hWnd, IDC_KANJICHECKBOX), languageRow(language).kanjiBox ? SW_SHOW : SW_HIDE);
    CheckDlgButton(IDC_KANJICHECKBOX, m_main.kanjiChecked ? BST_CHECKED : BST_UNCHECKED);
    SendDlgItemMessage(IDC_PROGRESSBAR, PBM_SETRANGE32, 0, kBarMax);
    ::ShowWindow(::GetDlgItem(m_hWnd, IDC_IMAGE), SW_HIDE);
    // Must come before the other m_list calls, which need the control's window attached.
    m_list.SubclassDlgItem(IDC_LISTVIEW, this);
    m_list.SetExtendedStyle(LVS_EX_FULLROWSELECT);
    m_list.InsertColumn(0, u"", LVCFMT_LEFT, 180);
    m_list.InsertColumn(1, u"", LVCFMT_LEFT, 184);
    // The picture path and the tone of a logo row are kept out of sight.
    m_list.InsertColumn(2, u"", LVCFMT_LEFT, 0);
    m_list.InsertColumn(3, u"", LVCFMT_LEFT, 0);
    showRows();
    return CDialog::OnInitDialog();
}

// Rebuilds the list from the main form's rows in their order, which ListViewChange relies on to
// find a row by item index. It also enables the buttons again, which ends a successful Get.
void TOptionForm::showRows()
{
    m_list.DeleteAllItems();
    const std::vector<OptionRow>& rows = m_main.optionRows();
    for (size_t r = 0; r < rows.size(); ++r) {
        const int row = m_list.InsertItem(static_cast<int>(r), u16(rows[r].caption).c_str());
        // Sub-item k goes to column k + 1, since column 0 holds the caption. The list has four
        // columns, hence the limit of three.
        for (size_t k = 0; k < rows[r].subItems.size() && k < 3; ++k)
            m_list.SetItemText(row, static_cast<int>(k + 1), u16(rows[r].subItems[k]).c_str());
    }
    enableButtons(true);
}

void TOptionForm::enableButtons(bool enable)
{
    ::EnableWindow(::GetDlgItem(m_hWnd, IDOK), enable);
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_GETBUTTON), enable);
}

void TOptionForm::showProgress(std::int32_t bar, const std::string& percent, const std::string& text)
{
    SendDlgItemMessage(IDC_PROGRESSBAR, PBM_SETPOS, static_cast<WPARAM>(bar), 0);
    SetDlgItemText(IDC_PERCENT, u16(percent).c_str());
    SetDlgItemText(IDC_PROGRESSLABEL, u16(text).c_str());
}

void TOptionForm::GetButtonClick()
{
    // Stays disabled until showRows on success or the error branch below, so neither button can be
    // pressed during the read.
    enableButtons(false);
    showProgress(0, "", "");
    // The progress shows while the library reads; the form's messages run on each step.
    m_main.optionProgress = [this](const SettingsProgress& p) {
        showProgress(p.bar, p.percent, p.text);
        MSG msg;
        while (PeekMessageW(&msg, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE)) DispatchMessageW(&msg);
    };
    const bool read = m_main.GetPrinterSettings();
    // The callback captures this form, so it must not outlive the read.
    m_main.optionProgress = nullptr;
    if (!read) {
        // The language row's dates value picks the entry, so kNoSettings must keep that
        // enumeration's order and length.
        const ErrorText& e = kNoSettings[static_cast<int>(languageRow(m_main.language()).dates)];
        ::MessageBoxW(m_hWnd, e.text, e.caption, MB_OK | MB_ICONERROR);
        showProgress(0, "", "");
        enableButtons(true);
        return;
    }
    showRows();
}

void TOptionForm::OkButtonClick()
{
    enableButtons(false);
    // Nothing is passed from the list; the main form applies its own rows and the Kanji choice
    // already stored there.
    m_main.applyOptions();
    enableButtons(true);
    EndDialog(IDOK);
}

void TOptionForm::ListViewChange(int item, bool stateChange)
{
    // Text changes raise the same notification, as when showRows fills the columns; only a state
    // change such as selection matters here.
    if (!stateChange) return;
    HWND image = ::GetDlgItem(m_hWnd, IDC_IMAGE);
    const std::vector<OptionRow>& rows = m_main.optionRows();
    // An index outside the rows, such as the -1 a list view sends for a change to all items, gives
    // no row and hides the preview.
    const OptionRow* row = item >= 0 && static_cast<size_t>(item) < rows.size() ? &rows[static_cast<size_t>(item)]
                                                                               : nullptr;
    std::optional<plat::gdi::Dib> logo;
    // The second sub-item is the picture path and the third the tone, where "2" asks for black and
    // white. A row with fewer than two sub-items has no logo.
    if (row && row->subItems.size() >= 2) logo = plat::gdi::loadBitmapFile(row->subItems[1]);
    HBITMAP next = logo ? halfSize(*logo, row->subItems.size() > 2 && row->subItems[2] == "2") : nullptr;
    if (!next) {
        ::ShowWindow(image, SW_HIDE);
        return;
    }
    ::SendMessageW(image, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(next));
    // The old bitmap is deleted only after the control has been given the new one, so the control
    // never draws from a deleted handle.
    if (m_preview) DeleteObject(m_preview);
    m_preview = next;
    ::ShowWindow(image, SW_SHOW);
}

}   // namespace journalviewer
