/*
 * Runs the dialog for one printer's device ID, model and address. Setup and SetEntry come before
 * the dialog opens, because OnInitDialog takes the mode, texts, models and entry from them. In add
 * mode it fills the model box, searches the network and lists the matching printers, and a click
 * on a row copies that printer into the fields. Changes of the device ID decide whether OK is
 * enabled. OK collects the controls into m_entry, validates it and ends the dialog only if it
 * passes; GetEntry then hands it out.
 */
#include "pages/NetPrinterPage/PrinterInfoDlg.h"

#include "pages/NetPrinterPage/SupportPrinterList.h"

#include "pagekit/CommonFormView.h"
#include "pagekit/LangBinding.h"
#include "utility/include/IMessageBox.h"
#include "utility/include/SharedAppInfo.h"

#include "platform/window/Window.h"

using namespace netprinter;

namespace netprinter {

plat::ui::DialogTemplate InfoTemplate()
{
    using plat::ui::ControlKind;
    using plat::ui::DialogItem;
    plat::ui::DialogTemplate t;
    t.id = IDD_NP_PRINTER_INFO;
    t.caption = u"Printer";
    t.fontName = u"MS Shell Dlg";
    t.pointSize = 8;
    t.cx = 342;
    t.cy = 192;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
    // CBS_SORT lets the model box order its items itself, so an index in the box need not be an
    // index in m_models. The found list has no sort style, which keeps its rows in step with
    // m_found.
    t.items = {
        DialogItem{IDC_NPI_FOUND, ControlKind::ListView, u"", 6, 6, 330, 90,
                   LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP},
        DialogItem{IDC_NPI_ID_LABEL, ControlKind::Static, u"Device ID", 9, 105, 90, 8},
        DialogItem{IDC_NPI_ID, ControlKind::Edit, u"", 120, 102, 120, 14,
                   WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL},
        DialogItem{IDC_NPI_MODEL_LABEL, ControlKind::Static, u"Model", 9, 123, 90, 8},
        DialogItem{IDC_NPI_MODEL, ControlKind::ComboBox, u"", 120, 120, 120, 30,
                   CBS_DROPDOWNLIST | CBS_SORT | WS_VSCROLL | WS_TABSTOP},
        DialogItem{IDC_NPI_ADDRESS_LABEL, ControlKind::Static, u"IP address", 9, 141, 90, 8},
        DialogItem{IDC_NPI_ADDRESS, ControlKind::IpAddress, u"", 120, 138, 120, 15, WS_TABSTOP},
        DialogItem{IDCANCEL, ControlKind::PushButton, u"Cancel", 180, 165, 90, 21, WS_TABSTOP},
        DialogItem{IDOK, ControlKind::PushButton, u"OK", 69, 165, 90, 21, BS_DEFPUSHBUTTON | WS_TABSTOP},
    };
    return t;
}

}   // namespace netprinter

CPrinterInfoDlg::CPrinterInfoDlg(CWnd* parent) : CDialog(InfoTemplate(), parent)
{
    // Read at construction into a public member, so an owner can still replace the settings before
    // the dialog opens.
    probeSettings = ReadSnmpProbeSettings(DefaultSettingFile());
    onCommand(IDC_NPI_ID, EN_CHANGE, [this] { OnDeviceIdChange(); });
    // For NM_CLICK the header is the start of an NMITEMACTIVATE; its iItem is -1 when the click
    // hits no row.
    onNotify(IDC_NPI_FOUND, NM_CLICK, [this](NMHDR* h, LRESULT*) {
        OnFoundListClick(reinterpret_cast<const NMITEMACTIVATE*>(h)->iItem);
    });
}

CPrinterInfoDlg::~CPrinterInfoDlg() = default;

void CPrinterInfoDlg::Setup(const std::u16string& title, int mode, const pagekit::Bytes& supportBlock,
                            IDeviceInfoManager* info, CCommonFormView* view)
{
    m_title = title;
    m_mode = mode;
    // The info and view pointers are kept, not owned: both objects have to outlive the dialog's
    // use.
    m_pInfo = info;
    m_ids.SetReader(info);
    m_pView = view;
    // Without a view or its shared block the folder is empty and the language is 0x409, US
    // English.
    SharedAppInfo* shared = view ? view->SharedInfo() : nullptr;
    const std::u16string folder = shared ? std::u16string(shared->szLangFolder) : std::u16string();
    if (m_texts.Open(folder, shared ? shared->nLangId : 0x409, 0x409) != -1)
        m_texts.LoadSection(kInfoSection);
    // The models of the printer's area, or the built-in list.
    m_models = OfferedModels(supportBlock, GetAreaCode(info));
}

void CPrinterInfoDlg::SetEntry(const NetworkPrinterEntry* entry, const std::vector<NetworkPrinterEntry>* list)
{
    // The entry is copied, and a null one leaves m_entry as it is. The list is kept as a pointer
    // and read again by ValidateEntry, so it must live until the dialog has closed.
    if (entry) m_entry = *entry;
    m_pList = list;
    m_extraIds.clear();
    // The IDs of the list are passed along in each uniqueness check, so that IDs entered on the
    // page count as taken too.
    if (list)
        for (const NetworkPrinterEntry& e : *list) m_extraIds.push_back(pagekit::WideToUtf8(e.deviceId));
}

std::vector<std::u16string> CPrinterInfoDlg::ComboItems() const
{
    std::vector<std::u16string> items;
    if (!m_model.m_hWnd) return items;
    // Reads the items back from the control in its own order, so that an index from
    // MatchingModelItem can go straight to SetCurSel.
    for (int i = 0; i < m_model.GetCount(); ++i) {
        CString text;
        m_model.GetLBText(i, text);
        items.emplace_back(text);
    }
    return items;
}

BOOL CPrinterInfoDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_list.SubclassDlgItem(IDC_NPI_FOUND, this);
    m_id.SubclassDlgItem(IDC_NPI_ID, this);
    m_id.SetLengthLimit(-1, netpages::kDeviceIdMaxLength);
    m_model.SubclassDlgItem(IDC_NPI_MODEL, this);
    m_address.SubclassDlgItem(IDC_NPI_ADDRESS, this);
    ApplyCaptions(m_texts, m_hWnd);
    SetListColumns(m_texts, m_hWnd);
    if (!m_title.empty()) SetWindowText(m_title.c_str());
    if (m_mode == kAddMode) {
        FillModelsAndSearch();
        // Lowest and highest value of each address field. The first stops at 223, since multicast
        // addresses begin at 224.
        const BYTE limits[4][2] = {{1, 223}, {0, 255}, {0, 255}, {0, 254}};
        for (int f = 0; f < 4; ++f) m_address.SetFieldRange(f, limits[f][0], limits[f][1]);
        m_address.SetWindowText(kDefaultAddress);
        if (CWnd* ok = GetDlgItem(IDOK)) ok->EnableWindow(FALSE);
        m_id.SetWindowText(pagekit::Utf8ToWide(m_ids.MakeUniqueId(kIdPrefix, &m_extraIds)).c_str());
    } else {
        // Edit mode leaves the device ID as the one field to change.
        for (CWnd* c :
             {static_cast<CWnd*>(&m_list), static_cast<CWnd*>(&m_model), static_cast<CWnd*>(&m_address)})
            c->EnableWindow(FALSE);
        m_id.SetWindowText(m_entry.deviceId.c_str());
        // The box gets just the entry's own model, selected, so CollectEntry reads the same name
        // back even if the model is no longer offered.
        m_model.AddString(m_entry.modelName.c_str());
        m_model.SetCurSel(0);
        m_address.SetWindowText(m_entry.address.c_str());
    }
    // Decides the state of OK last, from the ID now in the field; this replaces the disabled state
    // set in add mode.
    OnDeviceIdChange();
    return TRUE;
}

void CPrinterInfoDlg::FillModelsAndSearch()
{
    // The platform has no wait cursor; the probes run at once, so the dialog opens within one probe's time.
    for (const std::string& model : m_models) m_model.AddString(pagekit::Utf8ToWide(model).c_str());
    // The models have to be in the box before the search results are filtered, because ComboItems
    // reads them from there.
    m_model.SetCurSel(0);
    m_list.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    std::vector<FoundPrinter> found;
    // A failed search, also one without a port object, counts as no printers found: the list stays
    // empty and the fields can be filled by hand.
    if (SearchNetworkPrinters(m_pPort, probeSettings, found) != 0) found.clear();
    m_found = KeepOfferedPrinters(found, ComboItems());
    for (size_t i = 0; i < m_found.size(); ++i) {
        const int row = m_list.InsertItem(static_cast<int>(i), m_found[i].modelName.c_str());
        m_list.SetItemText(row, 1, m_found[i].address.c_str());
    }
}

void CPrinterInfoDlg::OnFoundListClick(int row)
{
    // The row is used as an index into m_found, so -1 and rows past its end are turned away.
    if (row < 0 || static_cast<size_t>(row) >= m_found.size()) return;
    // An ID already in the field is kept; a new one is made only for an empty field.
    if (m_id.GetWindowTextLength() == 0)
        m_id.SetWindowText(pagekit::Utf8ToWide(m_ids.MakeUniqueId(kIdPrefix, &m_extraIds)).c_str());
    const int item = MatchingModelItem(m_found[static_cast<size_t>(row)].modelName, ComboItems());
    if (item >= 0) m_model.SetCurSel(item);
    m_address.SetWindowText(m_found[static_cast<size_t>(row)].address.c_str());
}

void CPrinterInfoDlg::OnDeviceIdChange()
{
    if (!m_id.m_hWnd) return;
    const std::u16string text = plat::win::windowText(m_id.m_hWnd);
    // The entry's own ID counts as free, otherwise an unchanged entry could not be confirmed in
    // edit mode.
    const bool free = text == m_entry.deviceId ||
        m_ids.IsUniqueId(netpages::kDeviceIdKeyInputDevices | netpages::kDeviceIdSerialDevices,
                         pagekit::WideToUtf8(text), &m_extraIds);
    if (CWnd* ok = GetDlgItem(IDOK)) ok->EnableWindow(m_id.IsInputValid() && free);
}

void CPrinterInfoDlg::CollectEntry()
{
    // Overwrites the ID, model and address of m_entry before they are checked; its two state
    // fields stay as they were.
    m_entry.deviceId = plat::win::windowText(m_id.m_hWnd);
    CString model;
    if (m_model.GetCurSel() >= 0) m_model.GetLBText(m_model.GetCurSel(), model);
    m_entry.modelName = std::u16string(model);
    m_entry.address = plat::win::windowText(m_address.m_hWnd);
}

bool CPrinterInfoDlg::ValidateEntry()
{
    if (!m_id.IsInputValid()) return false;
    // Compares the address collected before, so CollectEntry has to run first. Edit mode skips
    // this: the address cannot change there, and the list may hold the edited entry itself.
    if (m_mode == kAddMode && m_pList)
        for (const NetworkPrinterEntry& e : *m_pList)
            if (e.address == m_entry.address) return false;
    return true;
}

bool CPrinterInfoDlg::OnConfirm()
{
    CollectEntry();
    if (ValidateEntry()) return true;
    std::u16string text;
    LookupLangText(m_texts.m_mapMsg, kInvalidEntryText, &text);
    // Without a view no warning appears, but the dialog still stays open.
    if (m_pView) m_pView->ShowBox(m_hWnd, msgbox::kWarning, text);
    return false;
}

void CPrinterInfoDlg::OnOK()
{
    // The base class's OnOK is not called, as it would close the dialog without regard to the
    // check.
    if (OnConfirm()) EndDialog(IDOK);
}
