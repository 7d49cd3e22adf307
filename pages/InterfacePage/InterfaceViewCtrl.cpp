/*
 * Ties the host to the interface page: it creates the view, puts the page's default block into the
 * host's store and routes numbered function codes to the view. Nearly all the work is done by the
 * view, which each call looks up again through View rather than keeping a pointer. Calls that
 * arrive while no view is active are therefore answered here.
 */
#include "pages/InterfacePage/InterfaceViewCtrl.h"

#include "pages/InterfacePage/InterfaceView.h"
#include "pages/InterfacePage/SettingEngine.h"

#include "pagekit/PageDefaults.h"

#include <cstring>

CInterfaceViewCtrl::CInterfaceViewCtrl() : CFormViewCtrl(kInterfaceBlockId)
{
    m_dataSize = kInterfaceBlockSize;
    SetOutsideEngine(interfacepage::kSettingEngine);
}

// Null both when no view is active and when the active one is of another type, so callers must
// test the result.
CInterfaceView* CInterfaceViewCtrl::View() const { return dynamic_cast<CInterfaceView*>(ActiveView()); }

void CInterfaceViewCtrl::CreateViews() { AddView(new CInterfaceView); }

void CInterfaceViewCtrl::OnPageShown()
{
    if (CInterfaceView* v = View()) v->OnActivatePage();
}

int CInterfaceViewCtrl::SetDefaltDataToPluginDataMgr(DWORD id0)
{
    if (id0 != kInterfaceBlockId) return -1;
    InterfaceBlock block;
    // Zeroed first so that any byte the header and the defaults leave unset reaches the store as
    // 0, not as stack content.
    std::memset(&block, 0, sizeof block);
    GetPluginDataHeader(&block.head);
    // A nonzero result ends the call before the store is touched, so a half-filled block is not
    // stored.
    if (const int r = FillPluginDataDefaults(id0, &block); r != 0) return r;
    IPluginDataMgr* store = GetPluginDataMgr();
    if (!store) return pagectl::NoController;
    return store->SetData(id0, reinterpret_cast<BYTE*>(&block), kInterfaceBlockSize);
}

int CInterfaceViewCtrl::CallFunction(int code, INT_PTR data)
{
    CInterfaceView* v = View();
    if (code == pagefn::ListCheck) return pageresult::Done;
    // These two codes succeed even without a view; the codes below need one.
    if (code == ifpagefn::NoAction) return pageresult::Done;
    if (!v) return pagectl::NoFunction;
    switch (code) {
    case ifpagefn::InfoLineCount: return v->GetInfoLineCount(reinterpret_cast<int*>(data));
    case ifpagefn::InfoLines: return v->GetInfoLines(reinterpret_cast<interfacepage::HostInfoLines*>(data));
    case pagefn::Backup: return v->BackupSettings();
    case ifpagefn::DependDataSize: return v->PrepareDependData(reinterpret_cast<int*>(data));
    case ifpagefn::DependDataCopy:
        return v->CopyDependData(reinterpret_cast<interfacepage::DependDataBuffer*>(data));
    case pagefn::BatchBuild: return v->BuildBatchRequest();
    case ifpagefn::WriteDependData: return v->WriteDependData();
    case pagefn::BatchRefresh:
        // The view gets the batch result before it is activated again; here data is passed on as a
        // number, not as a pointer.
        v->FinishBatchSave(data);
        v->OnActivatePage();
        return pageresult::Done;
    case pagefn::Activate: v->OnActivatePage(); return pageresult::Done;
    case pagefn::SaveIfChanged: return v->CheckAndStore();
    default: return pagectl::NoFunction;
    }
}
