#include "printerkit/setup/CPtrOptionPage.h"

#include "printerkit/parts/PtrBaseInterfaces.h"
#include "printerkit/setup/SetupResources.h"

namespace printerkit {

using namespace setup;

namespace {

constexpr LONG kOption1 = 18;
constexpr int kBoxes[] = {IDC_OPTION1, IDC_OPTION2, IDC_OPTION3};

}   // namespace

CPtrOptionPage::CPtrOptionPage(CPtrBaseOptions* options)
    : CPropertyPage(IDD_OPTIONS), m_options(options), m_writes(options)
{
    for (int id : kBoxes) onCommand(id, [this] { SetModified(); });
}

BOOL CPtrOptionPage::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    for (LONG k = 0; k < 3; ++k) {
        std::u16string caption;
        if (m_options->GetOptionLabel(kOption1 + k, caption) != 0 || caption.empty()) {
            hideItem(*this, kBoxes[k]);
            continue;
        }
        setItemText(*this, kBoxes[k], caption);
        LONG v = -1;
        m_options->GetOption(kOption1 + k, &v);
        checkItem(*this, kBoxes[k], v != 0);
    }
    return TRUE;
}

void CPtrOptionPage::OnOK()
{
    for (LONG k = 0; k < 3; ++k)
        if (itemEnabled(*this, kBoxes[k]))
            m_writes.number(kOption1 + k, itemChecked(*this, kBoxes[k]) ? 1 : 0);
}

}   // namespace printerkit
