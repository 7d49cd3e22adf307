// The interface page's controller: the one view, the page's block with its defaults in the host's
// store, the interface-setting engine's handle, and the host's function codes mapped onto the view.
#pragma once

#include "pagekit/FormViewCtrl.h"

class CInterfaceView;

class CInterfaceViewCtrl : public CFormViewCtrl {
public:
    CInterfaceViewCtrl();
    int SetDefaltDataToPluginDataMgr(DWORD id0) override;
    int CallFunction(int code, INT_PTR data) override;
    void OnPageShown() override;
    void CreateViews() override;

    CInterfaceView* View() const;
};

// The host's function codes the page answers besides those of pagefn.
namespace ifpagefn {
constexpr int InfoLineCount = 2;
constexpr int InfoLines = 3;
constexpr int DependDataSize = 20;
constexpr int DependDataCopy = 21;
constexpr int WriteDependData = 34;
constexpr int NoAction = 35;
}   // namespace ifpagefn
