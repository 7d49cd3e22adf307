/*
 * Offers the page-mode width as a two-entry list on the setup sheet. OnInitDialog fills the list
 * from the options, and OnOK hands the choice to m_writes under the same option id. A model
 * without a selectable width gets an empty, disabled list, which OnOK takes as the sign to write
 * nothing.
 */
#include "posprinterlegacy/models/inkjet/g9k/CPtrG9kPageModePage.h"

#include "posprinterlegacy/models/inkjet/g9k/CPtrG9kOptions.h"
#include "posprinterlegacy/models/inkjet/g9k/CPtrG9kProperty.h"
#include "printerkit/setup/SetupResources.h"
#include "platform/ui/Resources.h"

namespace posprinterlegacy {

using namespace printerkit::setup;
using plat::ui::ControlKind;
using plat::ui::DialogItem;
using plat::ui::DialogTemplate;

namespace {

// These are the stored option values as well as the list entries' values, so renumbering them
// would change what an existing device key means.
enum : LONG { kNarrow = 1, kWide = 2 };

DialogTemplate pageModePage()
{
    DialogTemplate t;
    t.id = CPtrG9kPageModePage::IDD;
    t.caption = u"PageMode";
    t.fontName = u"MS Sans Serif";
    t.cx = 210;
    t.cy = 154;
    t.style = WS_CHILD | DS_CONTROL | DS_SETFONT;
    t.items = {DialogItem{IDC_STATIC, ControlKind::Static, u"PageMode Width", 4, 9, 193, 8},
               DialogItem{CPtrG9kPageModePage::IDC_PAGE_MODE_WIDTH, ControlKind::ComboBox, u"", 5, 21, 200, 99}};
    return t;
}

// Registers the template and texts during static initialization, before a page is built from IDD.
const plat::ui::ResourceRegistration
    kResources(plat::ui::thisModule(), {pageModePage()},
               {{CPtrG9kPageModePage::IDS_NARROW_WIDTH, u"Narrow Width, 2 Colors (Half of Monochrome Model)"},
                {CPtrG9kPageModePage::IDS_WIDE_WIDTH, u"Wide Width, 1 Color (Same of Monochrome Model)"}});

}   // namespace

CPtrG9kPageModePage::CPtrG9kPageModePage(printerkit::CPtrBaseProperty** propertyHolder,
                                         printerkit::CPtrBaseOptions* options)
    : OptionsPage(IDD, propertyHolder, options)
{
    onCommand(IDC_PAGE_MODE_WIDTH, CBN_SELCHANGE, [this] { SetModified(); });
}

BOOL CPtrG9kPageModePage::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    // Emptied first, so that the entries added below can't appear twice.
    clearList(*this, IDC_PAGE_MODE_WIDTH);
    if (m_device.number(CPtrG9kProperty::PageModeWidthSelectable, 0) == 0) {
        enableItem(*this, IDC_PAGE_MODE_WIDTH, false);
        return TRUE;
    }
    LONG width = -1;
    m_options->GetOption(CPtrG9kOptions::OptionPageModeWidth, &width);
    // An absent option shows as narrow; the options themselves aren't changed at this point.
    if (width == -1) width = kNarrow;
    addListEntry(*this, IDC_PAGE_MODE_WIDTH, loadText(IDS_NARROW_WIDTH), kNarrow);
    addListEntry(*this, IDC_PAGE_MODE_WIDTH, loadText(IDS_WIDE_WIDTH), kWide);
    // Selects by value, not by position, so the entries have to be in the list already.
    selectValue(*this, IDC_PAGE_MODE_WIDTH, width);
    return TRUE;
}

void CPtrG9kPageModePage::OnOK()
{
    if (!itemEnabled(*this, IDC_PAGE_MODE_WIDTH) || listCount(*this, IDC_PAGE_MODE_WIDTH) == 0) return;
    LONG width = selectedValue(*this, IDC_PAGE_MODE_WIDTH);
    // No selection counts as narrow, so -1, the mark for an absent option, is never written. A
    // printer without the option gets 1 here even if the user changed nothing.
    if (width == -1) width = kNarrow;
    m_writes.number(CPtrG9kOptions::OptionPageModeWidth, width);
}

}   // namespace posprinterlegacy
