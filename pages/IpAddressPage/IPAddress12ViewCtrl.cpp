/*
 * Maps the host's numeric function codes onto calls of the page's one view and hands the view's
 * result back. The view is looked up again for each call, so a call that finds none gets a fixed
 * answer.
 */
#include "pages/IpAddressPage/IPAddress12ViewCtrl.h"

#include "pages/IpAddressPage/IPAddress12View.h"

#include "utility/include/PageContract.h"

namespace {
constexpr int kBackup = 16;
}

CIPAddress12ViewCtrl::CIPAddress12ViewCtrl() : CLaterPageCtrl(pagekit::laterPage("IpAddressPage")) {}

CIPAddress12View* CIPAddress12ViewCtrl::View() const { return dynamic_cast<CIPAddress12View*>(ActiveView()); }

void CIPAddress12ViewCtrl::CreateViews() { AddView(new CIPAddress12View); }

void CIPAddress12ViewCtrl::OnPageShown()
{
    if (CIPAddress12View* v = View()) v->OnActivatePage();
}

int CIPAddress12ViewCtrl::CallFunction(int code, INT_PTR data)
{
    CIPAddress12View* v = View();
    // Without a view the list check answers that the page is not listed; other codes get the same
    // answer as an unknown one.
    if (!v) return code == pagefn::ListCheck ? pageresult::NotListed : pagectl::NoFunction;
    switch (code) {
    case pagefn::ListCheck: return v->CheckPage();
    case kBackup: return v->BackupSettings(data);
    case pagefn::BatchBuild: return v->BuildBatchRequest();
    case pagefn::TakesPartInBatch: return 1;
    case pagefn::BatchRefresh: return v->FinishBatchSave(data);
    case pagefn::Activate: v->OnActivatePage(); return 1;
    case pagefn::SaveIfChanged: return v->CheckAndStore();
    default: return pagectl::NoFunction;
    }
}
