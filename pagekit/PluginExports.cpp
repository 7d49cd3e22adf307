// The plug-in's exported entry points: each finds the module's controller and forwards to it.
// A page whose plain-named FORMVIEWDLL_CheckMenuState or FORMVIEWDLL_CallFunction the host must
// not find builds with POS_PAGE_NO_PLAIN_CHECKMENUSTATE or POS_PAGE_NO_PLAIN_CALLFUNCTION.
#include "pagekit/FormViewCtrl.h"
#include "pagekit/PluginEntry.h"

// C linkage keeps the names unmangled, so that they match the strings in PluginEntry.h, and
// default visibility exports them even when the module is built with hidden symbols.
#define POS_EXPORT extern "C" __attribute__((visibility("default")))

using pagekit::moduleController;

POS_EXPORT int FORMVIEWDLL_Initialize(HWND host, HWND parent, SharedAppInfo* block)
{
    CFormViewCtrl* c = moduleController();
    if (!c) return pagectl::NoController;
    // The handles become CWnd objects here; a null handle is passed on as a null pointer without a
    // FromHandle call.
    return c->Initialize(host ? CWnd::FromHandle(host) : nullptr, parent ? CWnd::FromHandle(parent) : nullptr,
                         block);
}

POS_EXPORT int FORMVIEWDLL_InitializeEngine(SharedAppInfo* block)
{
    CFormViewCtrl* c = moduleController();
    return c ? c->InitializeEngine(block) : pagectl::NoController;
}

POS_EXPORT int FORMVIEWDLL_Finalize()
{
    CFormViewCtrl* c = moduleController();
    // With no controller there is nothing to shut down, so this gives 0 where most of the other
    // entries give NoController.
    return c ? c->Finalize() : 0;
}

// Null stands for a missing controller as well as for a controller without an active view.
POS_EXPORT CWnd* FORMVIEWDLL_GetActiveView()
{
    CFormViewCtrl* c = moduleController();
    return c ? c->ActiveView() : nullptr;
}

// Needs an active view besides the controller. A missing controller, a missing view and an unknown
// code all give NoController, so the caller cannot tell them apart.
POS_EXPORT int FORMVIEWDLL_ChangeMenuState(int code)
{
    CFormViewCtrl* c = moduleController();
    CPageView* view = c ? c->ActiveView() : nullptr;
    if (!view) return pagectl::NoController;
    switch (code) {
    case pagestate::Leave: return c->LeavePage(view);
    case pagestate::Show: return c->ShowPage(view);
    case pagestate::Focus: return c->FocusPage(view);
    default: return pagectl::NoController;
    }
}

POS_EXPORT int FORMVIEWDLL_GetPluginInfo(PluginInfo* info)
{
    // The record is tested before the controller, so a null record gives NullRecord even when
    // there is no controller. The controller's GetPluginInfo result is not passed on; success is
    // 0.
    if (!info) return pagectl::NullRecord;
    CFormViewCtrl* c = moduleController();
    if (!c) return pagectl::NoController;
    c->GetPluginInfo(info);
    return 0;
}

POS_EXPORT int FORMVIEWDLL_ReadPrinterSettings()
{
    CFormViewCtrl* c = moduleController();
    return c ? c->ReadPrinterSettings() : pagectl::NoController;
}

POS_EXPORT int FORMVIEWDLL_SetDefaltDataToPluginDataMgr(DWORD id0)
{
    CFormViewCtrl* c = moduleController();
    return c ? c->SetDefaltDataToPluginDataMgr(id0) : pagectl::NoController;
}

POS_EXPORT int FORMVIEWDLL_GetDependPluginData(PluginInfo* buffer, int* count)
{
    CFormViewCtrl* c = moduleController();
    return c ? c->GetDependPluginData(buffer, count) : pagectl::NoController;
}

#ifndef POS_PAGE_NO_PLAIN_CALLFUNCTION
// The meaning of data depends on code and is left to the controller. Without a controller the
// answer is 0, not NoController.
POS_EXPORT int FORMVIEWDLL_CallFunction(int code, INT_PTR data)
{
    CFormViewCtrl* c = moduleController();
    return c ? c->CallFunction(code, data) : 0;
}
#endif

#ifndef POS_PAGE_NO_PLAIN_CHECKMENUSTATE
POS_EXPORT int FORMVIEWDLL_CheckMenuState()
{
    CFormViewCtrl* c = moduleController();
    // Gives 0 without a controller, the same value as the base answer of
    // CPageView::CheckMenuState.
    return c ? c->CheckMenuState() : 0;
}
#endif
