// The controller of a network page library with one view: the view is created with the
// controller's views, its activation runs when the page is shown, and the host's function codes
// go to it. The view provides CheckPageData (code 6), BackupSettings (16) and OnActivatePage (49);
// the batch codes are the framework's.
#pragma once

#include "pagekit/LaterPageCtrl.h"
#include "pagekit/QVJSONFormView.h"
#include "utility/include/PageContract.h"

namespace netpages {

constexpr int kBackupCode = 16;

template <typename View> class COneViewPageCtrl : public pagekit::CLaterPageCtrl {
public:
    explicit COneViewPageCtrl(const pagekit::LaterPage& page) : CLaterPageCtrl(page) {}

    View* GetView() const { return dynamic_cast<View*>(ActiveView()); }
    void CreateViews() override { AddView(new View); }
    void OnPageShown() override
    {
        if (View* v = GetView()) v->OnActivatePage();
    }
    int CallFunction(int code, INT_PTR data) override
    {
        View* v = GetView();
        if (!v) return code == pagefn::ListCheck ? pageresult::NotListed : pageresult::NoFunction;
        switch (code) {
        case pagefn::ListCheck: return v->CheckPageData();
        case kBackupCode: return v->BackupSettings(data);
        case pagefn::Activate: v->OnActivatePage(); return 1;
        default: break;
        }
        int answer = 0;
        if (CQVJSONFormView::AnswerBatchCode(v, code, &answer)) return answer;
        return pageresult::NoFunction;
    }
};

}   // namespace netpages
