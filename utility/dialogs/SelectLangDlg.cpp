#include "utility/dialogs/SelectLangDlg.h"

#include "pagekit/LangBinding.h"
#include "platform/base/Strings.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr const char16_t* kSection = u"SELECT_LANG_DLG";

}   // namespace

CSelectLangDlg::CSelectLangDlg(CWnd* parent) : CDialog(utildlg::IDD_SELECT_LANG, parent)
{
    utildlg::RegisterDialogResources();
    m_appInfo.nLangId = kEnglishLangId;
    onCommand(IDOK, [this] { OnSelectLanguage(); });
}

int CSelectLangDlg::loadTexts()
{
    int r = m_lang.Open(std::u16string(m_appInfo.szLangFolder), m_appInfo.nLangId, kEnglishLangId);
    if (r > 0) m_lang.LoadSection(kSection);
    return r;
}

int CSelectLangDlg::SetAppInfo(const SharedAppInfo& info)
{
    std::memcpy(&m_appInfo, &info, sizeof m_appInfo);
    return loadTexts();
}

void CSelectLangDlg::CopyLanguageTo(SharedAppInfo& info) const
{
    std::memcpy(&info, &m_appInfo, kLanguagePartSize);
}

CString CSelectLangDlg::GetLanguageName(int langId) const
{
    return CString(m_lang.GetComboText(utildlg::IDC_LANG_COMBO, langId));
}

void CSelectLangDlg::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, utildlg::IDC_LANG_COMBO, m_cmbLanguage);
}

BOOL CSelectLangDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    ApplyCaptions(m_lang, m_hWnd);
    FillComboBoxes(m_lang, m_hWnd);
    std::u16string title;
    if (LookupLangText(m_lang.m_mapStr, 0, &title) != 0 || title.empty()) title = u"Select Language";
    SetWindowText(title.c_str());
    int selected = -1;
    for (int i = 0, n = m_cmbLanguage.GetCount(); i < n; ++i)
        if (static_cast<int>(m_cmbLanguage.GetItemData(i)) == m_appInfo.nLangId) {
            selected = i;
            break;
        }
    m_cmbLanguage.SetCurSel(selected);
    return TRUE;
}

void CSelectLangDlg::OnSelectLanguage()
{
    const int selected = m_cmbLanguage.GetCurSel();
    if (selected < 0) {
        // Nothing chosen: the language stays, and the caller is not told of a change.
        EndDialog(IDCANCEL);
        return;
    }
    m_appInfo.nLangId = static_cast<int>(m_cmbLanguage.GetItemData(selected));
    const std::u16string text = plat::formatW(u"%04X", static_cast<unsigned>(m_appInfo.nLangId) & 0xFFFFu);
    std::fill(std::begin(m_appInfo.szLangId), std::end(m_appInfo.szLangId), u'\0');
    std::copy_n(text.begin(), std::min<size_t>(text.size(), MAX_PATH - 1), m_appInfo.szLangId);
    loadTexts();
    EndDialog(IDOK);
}

// ---------------------------------------------------------------- Static items

CStaticItem::CStaticItem()
{
    onReflect(WM_CTLCOLORSTATIC, 0, [this](WPARAM wp, LPARAM, LRESULT* result) {
        if (!m_hBrush) m_hBrush = CreateSolidBrush(m_clrBack);
        SetBkMode(reinterpret_cast<HDC>(wp), TRANSPARENT);
        *result = reinterpret_cast<LRESULT>(m_hBrush);
        return true;
    });
}

CStaticItem::~CStaticItem()
{
    if (m_hFont) DeleteObject(m_hFont);
    if (m_hBrush) DeleteObject(m_hBrush);
}

void CStaticItem::SetBoldFont()
{
    if (!m_hWnd) return;
    CWnd* parent = GetParent();
    HFONT source = parent ? parent->GetFont() : nullptr;
    if (!source) source = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    LOGFONTW lf{};
    if (!source || GetObjectW(source, sizeof lf, &lf) == 0) return;
    lf.lfWeight = FW_BOLD;
    HFONT bold = CreateFontIndirectW(&lf);
    if (!bold) return;
    SetFont(bold);
    if (m_hFont) DeleteObject(m_hFont);
    m_hFont = bold;
}

CStaticPictureItem::CStaticPictureItem()
{
    on(WM_PAINT, [this](WPARAM, LPARAM) {
        OnPaint();
        return LRESULT{0};
    });
}

void CStaticPictureItem::OnPaint()
{
    CPaintDC dc(this);
    HBITMAP bitmap = GetBitmap();
    if (!bitmap) return;
    BITMAP info{};
    if (GetObjectW(bitmap, sizeof info, &info) == 0 || info.bmWidth <= 0 || info.bmHeight <= 0) return;
    RECT client;
    GetClientRect(&client);
    HDC source = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(source, bitmap);
    const COLORREF key = GetPixel(source, 0, 0);
    const int w = client.right - client.left, h = client.bottom - client.top;
    // Stretched over the client area; pixels of the key colour leave what is beneath.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const COLORREF c = GetPixel(source, x * info.bmWidth / w, y * info.bmHeight / h);
            if (c != key && c != CLR_INVALID) SetPixelV(dc, x, y, c);
        }
    SelectObject(source, old);
    DeleteDC(source);
}
