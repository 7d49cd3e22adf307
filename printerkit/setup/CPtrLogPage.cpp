#include "printerkit/setup/CPtrLogPage.h"

#include "platform/base/Path.h"
#include "platform/base/Strings.h"
#include "printerkit/parts/PtrBaseInterfaces.h"
#include "printerkit/setup/SetupResources.h"
#include "posshared/COposMisc.h"
#include "posshared/COposRegistry.h"

namespace printerkit {

using namespace setup;

namespace {

constexpr LONG kOptionLogType = 21, kOptionLogMax = 22, kOptionLogFile = 1000;
constexpr LONG kLogErrors = 0x1, kLogOffline = 0x2;
constexpr int kMaxSizeMin = 1, kMaxSizeMax = 1000, kMaxSizeDefault = 100;
const char16_t kLogFileName[] = u"\\POSPrinter.log";

}   // namespace

CPtrLogPage::CPtrLogPage(CPtrBaseOptions* options)
    : CPropertyPage(IDD_STATUS_LOG), m_options(options), m_writes(options)
{
    onCommand(IDC_LOG_ERROR, [this] { OnClickLogType(); });
    onCommand(IDC_LOG_OFFLINE, [this] { OnClickLogType(); });
    onCommand(IDC_LOG_BROWSE, [this] { OnBrowse(); });
    onCommand(IDC_LOG_FILE, EN_CHANGE, [this] { SetModified(); });
    onCommand(IDC_LOG_MAX, EN_CHANGE, [this] { SetModified(); });
}

bool CPtrLogPage::IsValidLogPath(const std::u16string& path)
{
    if (!posshared::COposMisc::IsValidFolderPath(plat::encode(CP_ACP, path))) return false;
    const size_t slash = path.rfind(u'\\');
    return slash != std::u16string::npos && plat::isSafeName(std::u16string_view(path).substr(slash + 1));
}

std::u16string CPtrLogPage::GetTemporaryDir()
{
    posshared::COposRegistry reg;
    std::string folder;
    if (reg.OpenKey("\\ServiceInfo\\TALVO OPOS RXK\\TALVO3.0", "", 0) == posshared::kRegOk &&
        reg.QueryString("TemporaryDir", folder) == posshared::kRegOk && !folder.empty() &&
        posshared::COposMisc::IsValidFolderPath(folder))
        return plat::decode(CP_ACP, folder);
    return u"C:";
}

BOOL CPtrLogPage::OnInitDialog()
{
    LONG v = -1;
    m_options->GetOption(kOptionLogMax, &v);
    m_maxSize = v < 0 ? kMaxSizeDefault : v;
    CPropertyPage::OnInitDialog();
    std::u16string path;
    m_options->GetOptionString(kOptionLogFile, path);
    if (path.empty()) {
        path = GetTemporaryDir();
        if (!path.empty() && path.back() == u'\\') path.pop_back();
        path += kLogFileName;
    }
    setItemText(*this, IDC_LOG_FILE, path);
    LONG type = -1;
    m_options->GetOption(kOptionLogType, &type);
    if (type >= 0) {
        checkItem(*this, IDC_LOG_ERROR, (type & kLogErrors) != 0);
        checkItem(*this, IDC_LOG_OFFLINE, (type & kLogOffline) != 0);
    }
    if (type <= 0) {
        enableItem(*this, IDC_LOG_FILE, false);
        enableItem(*this, IDC_LOG_MAX, false);
    }
    SetModified(FALSE);
    return TRUE;
}

void CPtrLogPage::DoDataExchange(CDataExchange* dx)
{
    DDX_Text(dx, IDC_LOG_MAX, m_maxSize);
    DDV_MinMaxInt(dx, m_maxSize, kMaxSizeMin, kMaxSizeMax);
}

void CPtrLogPage::OnClickLogType()
{
    SetModified();
    const bool any = itemChecked(*this, IDC_LOG_ERROR) || itemChecked(*this, IDC_LOG_OFFLINE);
    enableItem(*this, IDC_LOG_FILE, any);
    enableItem(*this, IDC_LOG_MAX, any);
}

void CPtrLogPage::OnBrowse()
{
    // The dialog opens in the folder of the path shown and answers in its drive form.
    const std::u16string shown = itemText(*this, IDC_LOG_FILE);
    const size_t slash = shown.rfind(u'\\');
    const std::u16string folder = slash == std::u16string::npos ? std::u16string() : shown.substr(0, slash);
    const std::u16string name = slash == std::u16string::npos ? shown : shown.substr(slash + 1);
    CFileDialog dialog(TRUE, u"log", name.c_str(), OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                       u"LOG (*.log)|*.log|All Files (*.*)|*.*||", this);
    dialog.UseMachineDrive();
    if (!folder.empty()) dialog.m_ofn.lpstrInitialDir = folder.c_str();
    if (dialog.DoModal() != IDOK) return;
    const std::u16string chosen(dialog.GetPathName().GetString());
    if (!IsValidLogPath(chosen)) {
        showMessage(*this, m_device, IDS_INVALID_FILE_PATH);
        return;
    }
    setItemText(*this, IDC_LOG_FILE, chosen);
}

BOOL CPtrLogPage::OnKillActive()
{
    // The path is written whether or not its edit is enabled, so it is checked either way.
    if (!IsValidLogPath(itemText(*this, IDC_LOG_FILE))) {
        showMessage(*this, m_device, IDS_INVALID_FILE_PATH);
        return FALSE;
    }
    return CPropertyPage::OnKillActive();
}

void CPtrLogPage::OnOK()
{
    const bool errors = itemChecked(*this, IDC_LOG_ERROR), offline = itemChecked(*this, IDC_LOG_OFFLINE);
    m_writes.number(kOptionLogType, (errors ? kLogErrors : 0) | (offline ? kLogOffline : 0));
    m_writes.text(kOptionLogFile, itemText(*this, IDC_LOG_FILE));
    m_writes.number(kOptionLogMax, m_maxSize);
}

}   // namespace printerkit
