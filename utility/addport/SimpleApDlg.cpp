#include "utility/addport/SimpleApDlg.h"

#include "pagekit/LangBinding.h"
#include "platform/base/Clock.h"
#include "platform/base/Strings.h"
#include "platform/gdi/Image.h"
#include "platform/ui/Resources.h"
#include "utility/addport/IpAddressDlg.h"
#include "utility/include/IAppInfo.h"
#include "utility/include/IHostParts.h"
#include "utility/include/ILocalizeManager.h"
#include "utility/include/IMessageBox.h"
#include "utility/include/IModelInfo.h"
#include "utility/include/IRequestApp.h"

#include <mutex>

namespace addport {

using plat::ui::ControlKind;
using plat::ui::DialogItem;
using plat::ui::DialogTemplate;

namespace {

DialogTemplate simpleAp()
{
    DialogTemplate t;
    t.id = IDD_SIMPLE_AP;
    t.caption = u"Simple AP";
    t.cx = 300;
    t.cy = 230;
    t.style |= DS_CENTER;
    t.items = {
        DialogItem{IDC_AP_HEADING, ControlKind::Static, u"", 12, 8, 276, 10},
        DialogItem{IDC_AP_INSTRUCTION, ControlKind::Static, u"", 12, 22, 276, 70},
        DialogItem{IDC_AP_LIST, ControlKind::ListView, u"", 12, 96, 276, 84,
                   LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP},
        DialogItem{IDC_AP_PRINTERS_ONLY, ControlKind::CheckBox, u"QV Printer", 12, 186, 120, 10,
                   BS_AUTOCHECKBOX | WS_TABSTOP},
        DialogItem{IDC_AP_SEARCH, ControlKind::PushButton, u"Search", 238, 184, 50, 14, WS_TABSTOP},
        DialogItem{IDOK, ControlKind::PushButton, u"Connect", 182, 208, 50, 14,
                   BS_DEFPUSHBUTTON | WS_TABSTOP},
        DialogItem{IDCANCEL, ControlKind::PushButton, u"Cancel", 238, 208, 50, 14, WS_TABSTOP},
    };
    // The texts the instruction is made of: hidden labels whose captions come from the language file.
    t.items.push_back(DialogItem{IDC_AP_INTRO, ControlKind::Static, u"", 0, 0, 1, 1, 0, WS_VISIBLE});
    for (int id = IDC_AP_STEP_FIRST; id <= IDC_AP_STEP_LAST; ++id)
        t.items.push_back(DialogItem{id, ControlKind::Static, u"", 0, 0, 1, 1, 0, WS_VISIBLE});
    return t;
}

constexpr COLORREF kTransparent = RGB(255, 0, 255);

// Signal picture `level` (0 weakest): four rising bars, level + 1 of them filled.
HBITMAP signalPicture(int level)
{
    constexpr int size = kSignalPictureSize, bars = kSignalPictures, barWidth = 6, gap = 2;
    auto dib = plat::gdi::makeDib(size, size, 24, true);
    if (!dib) return nullptr;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) dib->setPixel(x, y, kTransparent);
    for (int bar = 0; bar < bars; ++bar) {
        const int left = 2 + bar * (barWidth + gap), height = 8 + bar * 7;
        const COLORREF fill = bar <= level ? RGB(0, 120, 215) : RGB(200, 200, 200);
        for (int y = size - 2 - height; y < size - 2; ++y)
            for (int x = left; x < left + barWidth; ++x) dib->setPixel(x, y, fill);
    }
    return plat::gdi::createBitmap(*dib);
}

}   // namespace

void RegisterSimpleApDialog()
{
    static std::once_flag once;
    std::call_once(once, [] { plat::ui::registerDialog(plat::ui::programModule(), simpleAp()); });
}

std::u16string InstructionText(const std::u16string& intro, const std::u16string (&steps)[12], bool fw12)
{
    std::u16string out;
    if (fw12) {
        if (!intro.empty()) out = intro + u"\n\n";
        for (int i = 0; i < 12; ++i) {
            if (i != 0 && i != 5 && i != 9) out += u' ';
            out += steps[i] + u"\n";
            if (i == 4 || i == 8) out += u"\n\n";
        }
    } else {
        out = intro + u"\n\n";
        for (int i = 0; i < 12; ++i) {
            if (i == 3 || i == 8) out += u" => ";
            out += steps[i] + u"\n";
            if (i == 3 || i == 8) out += u"\n\n";
        }
    }
    return out;
}

}   // namespace addport

using namespace addport;

CSimpleAp::CSimpleAp(CWnd* parent) : CDialog(IDD_SIMPLE_AP, parent)
{
    RegisterSimpleApDialog();
    RegisterAddPortDialogs();
    onCommand(IDC_AP_SEARCH, [this] { OnSearch(); });
    onCommand(IDOK, [this] { OnConnect(); });
    onNotify(IDC_AP_LIST, LVN_ITEMCHANGED, [this](NMHDR*, LRESULT*) {
        ::EnableWindow(::GetDlgItem(m_hWnd, IDOK), m_list.GetNextItem(-1, LVNI_SELECTED) >= 0);
    });
}

std::u16string CSimpleAp::Message(int id) const
{
    std::u16string text;
    if (LookupLangText(m_lang.m_mapMsg, id, &text) != 0) text.clear();
    return text;
}

int CSimpleAp::Show(unsigned kind, const std::u16string& text)
{
    return m_pMessageBox ? m_pMessageBox->Show(m_hWnd, kind, text, nullptr) : IDCANCEL;
}

void CSimpleAp::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_AP_LIST, m_list);
}

BOOL CSimpleAp::OnInitDialog()
{
    CDialog::OnInitDialog();
    ::EnableWindow(::GetDlgItem(m_hWnd, IDOK), FALSE);
    ILocalizeManager* localize = nullptr;
    if (m_pBroker && m_pBroker->GetInterface(reqif::Localize, reinterpret_cast<void**>(&localize)) == 0 &&
        localize)
        localize->Load(u"ADD_PORT_DLG", &m_lang);
    ApplyCaptions(m_lang, m_hWnd);
    if (!m_caption.empty()) SetWindowText(m_caption.c_str());

    bool fw12 = false;
    IModelInfo* model = nullptr;
    if (m_pBroker && m_pBroker->GetInterface(reqif::ModelInfoAlias, reinterpret_cast<void**>(&model)) == 0 &&
        model) {
        char value[32] = {};
        fw12 = model->GetByPathA("Support/FW12", value, sizeof value, nullptr, 0);
    }
    auto text = [this](int id) {
        char16_t b[512] = {};
        ::GetDlgItemTextW(m_hWnd, id, b, 512);
        return std::u16string(b);
    };
    std::u16string steps[12];
    for (int i = 0; i < 12; ++i) steps[i] = text(IDC_AP_STEP_FIRST + i);
    SetDlgItemText(IDC_AP_INSTRUCTION, InstructionText(text(IDC_AP_INTRO), steps, fw12).c_str());

    CListCtrl* list = &m_list;
    list->SetExtendedStyle(LVS_EX_FULLROWSELECT);
    list->InsertColumn(0, u"SSID", LVCFMT_LEFT, 246);
    for (int c = 1; c <= 3; ++c) list->InsertColumn(c, u"", LVCFMT_LEFT, 0);
    if (m_images.Create(kSignalPictureSize, kSignalPictureSize, ILC_COLOR32 | ILC_MASK, kSignalPictures, 0)) {
        for (int level = 0; level < kSignalPictures; ++level) {
            HBITMAP picture = signalPicture(level);
            m_images.Add(picture, kTransparent);
            if (picture) DeleteObject(picture);
        }
        list->SetImageList(m_images.GetSafeHandle(), LVSIL_SMALL);
    }
    if (!Scan()) {
        Show(msgbox::kWarning, Message(5));
        EndDialog(IDCANCEL);
    }
    return TRUE;
}

bool CSimpleAp::Scan()
{
    CListCtrl* list = &m_list;
    list->DeleteAllItems();
    m_rows.clear();
    const int printersOnly = IsDlgButtonChecked(IDC_AP_PRINTERS_ONLY) == BST_CHECKED ? 1 : 0;
    const int result = ScanWlanNetworks(m_rows, printersOnly);
    for (size_t i = 0; i < m_rows.size(); ++i) {
        // The row's picture is its signal strength (the four signal bitmaps, by quality).
        const int at = list->InsertItem(LVIF_TEXT | LVIF_IMAGE, static_cast<int>(i),
                                        plat::toUtf16(m_rows[i].ssid).c_str(), 0, 0, m_rows[i].image(), 0);
        list->SetItemText(at, 1, m_rows[i].connected.c_str());
        list->SetItemText(at, 2, m_rows[i].profileName.c_str());
        list->SetItemText(at, 3, plat::toUtf16(m_rows[i].interfaceGuid).c_str());
    }
    return result != -1;
}

void CSimpleAp::OnSearch()
{
    if (!Scan()) Show(msgbox::kWarning, Message(5));
}

bool CSimpleAp::AskPassPhrase(std::u16string& text)
{
    CInputPasswordDlg prompt(this);
    prompt.m_pBroker = m_pBroker;
    prompt.m_mode = CInputPasswordDlg::kSimpleAp;
    prompt.m_text = text;
    if (prompt.DoModal() != IDOK) return false;
    text = prompt.m_text;
    return true;
}

void CSimpleAp::OnConnect()
{
    CListCtrl* list = &m_list;
    const int selected = list->GetNextItem(-1, LVNI_SELECTED);
    if (selected < 0 || static_cast<size_t>(selected) >= m_rows.size()) return;
    const std::u16string name = m_pAppInfo ? m_pAppInfo->GetUtilityName() : std::u16string();
    std::u16string question = Message(6) + u"\n";
    const std::u16string format = Message(7);
    const size_t at = format.find(u"%s");
    question += (at == std::u16string::npos ? format : format.substr(0, at) + name + format.substr(at + 2)) +
        u"\n" + Message(8);
    if (Show(msgbox::kQuestionYesNo, question) != IDYES) return;
    const wlanroutines::Row row = m_rows[static_cast<size_t>(selected)];
    ConnectWlan(row.ssid, row.profileName, row.interfaceGuid, nullptr);
    for (;;) {
        for (int check = 0; check < kConnectChecks; ++check) {
            if (check) Sleep(kConnectCheckMs);
            std::string ssid, guid;
            std::u16string profile;
            if (GetConnectedWlan(ssid, profile, guid) && ssid == row.ssid) {
                if (m_pWlan) m_pWlan->bConnectionChanged = 1;
                EndDialog(IDOK);
                return;
            }
        }
        if (!AskPassPhrase(m_lastPassPhrase)) {
            Show(msgbox::kWarning, Message(4));
            EndDialog(IDOK);
            return;
        }
        const std::string phrase = plat::toUtf8(m_lastPassPhrase);
        ConnectWlan(row.ssid, u"", row.interfaceGuid, phrase.c_str());
    }
}
