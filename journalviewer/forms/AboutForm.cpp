/*
 * Builds the About dialog from a template in memory and fills it when it opens. OnInitDialog puts
 * the caption and title chosen by the caller over the English template texts and draws the logo,
 * whose bitmap the form owns until its destructor.
 */
#include "journalviewer/forms/AboutForm.h"

#include "platform/gdi/Image.h"

namespace journalviewer {

namespace {

// 392 x 273 pixels of client area at the 8-point base units (6 x 13).
plat::ui::DialogTemplate aboutTemplate()
{
    using K = plat::ui::ControlKind;
    plat::ui::DialogTemplate t;
    t.caption = u"About Electronic Journal";
    // Pixels to dialog units: 392 * 4 / 6 gives 261 across, 273 * 8 / 13 gives 168 down.
    t.cx = 392 * 4 / 6;
    t.cy = 273 * 8 / 13;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_CENTER;
    t.items = {
        {TAboutForm::IDC_IMAGETALVO, K::Picture, u"", 10, 8, 100, 24},
        {TAboutForm::IDC_PANEL, K::GroupBox, u"", 10, 40, 241, 70},
        {TAboutForm::IDC_IMAGEICON, K::Picture, u"", 20, 58, 24, 24},
        {TAboutForm::IDC_LABELT, K::Static, u"Electronic Journal Ver.4.00", 56, 66, 180, 10},
        {IDOK, K::PushButton, u"OK", 200, 144, 50, 14, BS_DEFPUSHBUTTON},
    };
    return t;
}

// Our own drawing of the maker's mark: a blue band with a white stripe.
HBITMAP drawLogo(int width, int height)
{
    plat::gdi::Dib d;
    d.width = width;
    d.height = height;
    d.bitCount = 24;
    d.topDown = true;
    // Rows are padded to a multiple of 4 bytes: 150 pixels take 450 bytes, rounded up to 452.
    const int stride = (width * 3 + 3) & ~3;
    d.bits.assign(static_cast<size_t>(stride * height), 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            BYTE* p = &d.bits[static_cast<size_t>(y * stride + x * 3)];
            // At height 39 the stripe covers rows 18 to 20, from column 9 on.
            const bool stripe = y > height / 2 - 2 && y < height / 2 + 2 && x > 8;
            p[0] = stripe ? 255 : 160;   // blue
            p[1] = stripe ? 255 : 60;
            p[2] = stripe ? 255 : 20;
        }
    return plat::gdi::createBitmap(d);
}

}   // namespace

TAboutForm::TAboutForm(CWnd* parent) : CDialog(aboutTemplate(), parent) {}

TAboutForm::~TAboutForm()
{
    // Still null when the dialog was never opened.
    if (m_logo) DeleteObject(m_logo);
}

BOOL TAboutForm::OnInitDialog()
{
    SetWindowText(caption.GetString());
    SetDlgItemText(IDC_LABELT, title.GetString());
    m_logo = drawLogo(150, 39);
    SendDlgItemMessage(IDC_IMAGETALVO, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(m_logo));
    return CDialog::OnInitDialog();
}

}   // namespace journalviewer
