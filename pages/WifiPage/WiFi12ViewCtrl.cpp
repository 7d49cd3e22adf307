#include "pages/WifiPage/WiFi12ViewCtrl.h"

#include "pages/WifiPage/WiFi12View.h"

#include "utility/include/PageContract.h"

CWiFi12ViewCtrl::CWiFi12ViewCtrl() : CFormViewCtrl(wifipage::kPluginId) {}

CWiFi12View* CWiFi12ViewCtrl::MakeView() { return new CWiFi12View; }

void CWiFi12ViewCtrl::CreateViews() { AddView(MakeView()); }

CWiFi12View* CWiFi12ViewCtrl::View() const { return dynamic_cast<CWiFi12View*>(ActiveView()); }

void CWiFi12ViewCtrl::OnPageShown()
{
    if (CWiFi12View* v = View()) v->OnActivatePage();
}

int CWiFi12ViewCtrl::CallFunction(int code, INT_PTR data)
{
    CWiFi12View* v = View();
    if (!v) return pageresult::NoFunction;
    switch (code) {
    case pagefn::ListCheck: return v->CheckPage();
    case wifipage::kBackupCode: return v->BackupSettings(data);
    case pagefn::Activate: v->OnActivatePage(); return 1;
    default: break;
    }
    int answer = 0;
    if (CQVJSONFormView::AnswerBatchCode(v, code, &answer)) return answer;
    return pageresult::NoFunction;
}
