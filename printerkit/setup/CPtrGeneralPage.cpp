#include "printerkit/setup/CPtrGeneralPage.h"

#include "printerkit/parts/PtrBaseInterfaces.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/setup/SetupResources.h"

namespace printerkit {

using namespace setup;

namespace {

constexpr LONG kOptionPanel = 0, kOptionError = 1, kOptionSendSync = 2, kOptionPrintTimeout = 3,
               kOptionFirmVersion = 4;
constexpr int kTimeoutMin = 5, kTimeoutMax = 300, kTimeoutDefault = 45;

}   // namespace

CPtrGeneralPage::CPtrGeneralPage(CPtrBaseProperty** propertyHolder, CPtrBaseOptions* options)
    : OptionsPage(IDD_GENERAL, propertyHolder, options)
{
    for (int id : {IDC_PANEL, IDC_SEND_SYNC, IDC_ERROR_CODES, IDC_FIRM_VERSION})
        onCommand(id, [this] { SetModified(); });
    onCommand(IDC_PRINT_TIMEOUT, EN_CHANGE, [this] { SetModified(); });
}

BOOL CPtrGeneralPage::OnInitDialog()
{
    LONG v = -1;
    m_options->GetOption(kOptionPrintTimeout, &v);
    m_timeout = v < 0 ? kTimeoutDefault : v;
    CPropertyPage::OnInitDialog();
    m_options->GetOption(kOptionPanel, &v);
    checkItem(*this, IDC_PANEL, v == 1);
    m_options->GetOption(kOptionError, &v);
    if (m_device.number(pid::ClearBufferOnError) == 1) {
        checkItem(*this, IDC_ERROR_CODES, true);
        enableItem(*this, IDC_ERROR_CODES, false);
    } else {
        checkItem(*this, IDC_ERROR_CODES, v == 1);
    }
    m_options->GetOption(kOptionSendSync, &v);
    checkItem(*this, IDC_SEND_SYNC, v == 1);
    m_options->GetOption(kOptionFirmVersion, &v);
    switch (m_device.number(pid::InfoKind)) {
    case 1:
    case 2: checkItem(*this, IDC_FIRM_VERSION, v == 1); break;
    case 0:
    case 3: enableItem(*this, IDC_FIRM_VERSION, false); break;
    default: break;
    }
    SetModified(FALSE);
    return TRUE;
}

void CPtrGeneralPage::DoDataExchange(CDataExchange* dx)
{
    DDX_Text(dx, IDC_PRINT_TIMEOUT, m_timeout);
    DDV_MinMaxInt(dx, m_timeout, kTimeoutMin, kTimeoutMax);
}

void CPtrGeneralPage::OnOK()
{
    auto box = [this](int id, LONG option) {
        if (itemEnabled(*this, id)) m_writes.number(option, itemChecked(*this, id) ? 1 : 0);
    };
    box(IDC_PANEL, kOptionPanel);
    box(IDC_ERROR_CODES, kOptionError);
    box(IDC_SEND_SYNC, kOptionSendSync);
    if (itemEnabled(*this, IDC_PRINT_TIMEOUT)) m_writes.number(kOptionPrintTimeout, m_timeout);
    box(IDC_FIRM_VERSION, kOptionFirmVersion);
}

}   // namespace printerkit
