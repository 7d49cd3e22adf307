// A page module whose view derives from the network pages' base view: it carries the password
// dialog's template itself.
#include "pagekit/AuthenticationDlg.h"
#include "pagekit/QVNetworkAuthFormView.h"
#include "platform/ui/Resources.h"

namespace {

class NetworkTestView : public CQVNetworkAuthFormView {
public:
    NetworkTestView() : CQVNetworkAuthFormView(101u, u"NETWORK_TEST_PAGE") {}
};

}   // namespace

extern "C" __attribute__((visibility("default"))) bool NetworkTestPage_CarriesAuthTemplate()
{
    return plat::ui::findDialogIn(plat::ui::thisModule(), authdlg::IDD_AUTHENTICATION) != nullptr;
}

extern "C" __attribute__((visibility("default"))) void NetworkTestPage_MakeAndDropView()
{
    delete new NetworkTestView;
}
