// A network page plug-in for the tests: its view derives from the network pages' base view, takes
// part in the batch save, and its request carries the administrator password and one setting of
// its own. It also reports whether it carries the password dialog's template itself.
#include "pagekit/AuthenticationDlg.h"
#include "pagekit/FormViewCtrl.h"
#include "pagekit/FrameworkUtil.h"
#include "pagekit/QVNetworkAuthFormView.h"
#include "platform/ui/Resources.h"
#include "utility/frame/tests/TestPageTemplate.h"
#include "utility/include/PageContract.h"

namespace {

constexpr DWORD kId0 = 0x10040;
constexpr UINT kDialogId = 141;

plat::ui::DialogTemplate viewTemplate()
{
    return frametest::testPageTemplate(kDialogId, u"Network test page");
}
const plat::ui::ResourceRegistration kResources(plat::ui::thisModule(), {viewTemplate()});

class NetworkTestView : public CQVNetworkAuthFormView {
public:
    NetworkTestView() : CQVNetworkAuthFormView(kDialogId, u"NETWORK_TEST_PAGE") {}
    int BuildRequest(int kind) override
    {
        if (kind == 1) {
            PutPasswordIntoRequest();
            pagekit::SetDeviceJsonText(m_pDeviceInfo, 1, "Setting/Buzzer/Time", "9");
        }
        return 1;
    }
};

class NetworkTestCtrl : public CFormViewCtrl {
public:
    NetworkTestCtrl() : CFormViewCtrl(kId0) { m_dataSize = 64; }
    void CreateViews() override { AddView(new NetworkTestView); }
    int CallFunction(int code, INT_PTR data) override
    {
        int answer = 0;
        if (CQVJSONFormView::AnswerBatchCode(ActiveView(), code, &answer)) return answer;
        return CFormViewCtrl::CallFunction(code, data);
    }
};

pagekit::PageModule<NetworkTestCtrl> thePage;

}   // namespace

extern "C" __attribute__((visibility("default"))) bool NetworkTestPage_CarriesAuthTemplate()
{
    return plat::ui::findDialogIn(plat::ui::thisModule(), authdlg::IDD_AUTHENTICATION) != nullptr;
}
