// Test pages whose setting lives in the printer: a settings view that writes one key of the
// printer's tree. SETTINGS_PAGE_B builds the second page, with another block and another key.
#include "utility/frame/tests/SettingsPage.h"

#include "pagekit/FormViewCtrl.h"
#include "pagekit/QVJSONFormView.h"
#include "utility/include/IEngineManagerFaces.h"
#include "utility/frame/tests/TestPageTemplate.h"
#include "utility/include/PageContract.h"

#include <cstdio>
#include <cstring>

namespace {

// Builds a loadable page that puts a single key and value into the printer's tree, and keeps
// everything it is told and does in g_probe. A static initialiser fills in the default key and
// value at load. A test then changes them through the pointer from SettingsPage_Probe.
// SettingsPage_Write runs the write on the active view, which comes back into BuildRequest for the
// request itself. Function codes from the host pass through CallFunction, which logs each code
// before answering it.
SettingsPageProbe g_probe{};

void note(const char* text)
{
    std::strncat(g_probe.log, text, sizeof g_probe.log - std::strlen(g_probe.log) - 2);
    std::strncat(g_probe.log, ";", sizeof g_probe.log - std::strlen(g_probe.log) - 1);
}

#ifdef SETTINGS_PAGE_B
constexpr DWORD kId0 = 0x10022;
constexpr UINT kDialogId = 111;
constexpr const char* kDefaultKey = "Setting/Storage/Support";
#else
constexpr DWORD kId0 = 0x10020;
constexpr UINT kDialogId = 110;
constexpr const char* kDefaultKey = "Setting/Buzzer/Select";
#endif

plat::ui::DialogTemplate viewTemplate() { return frametest::testPageTemplate(kDialogId, u"Printer setting"); }

// Progress of the page's own write: kept, then passed on to the runner's dialog.
void recordStep(int position, CEngineCommCtrl* runner)
{
    // Positions beyond the 256 slots are left out of the record but still reach OnCommStep, so a
    // long write goes on normally.
    if (g_probe.stepCount < static_cast<int>(std::size(g_probe.steps)))
        g_probe.steps[g_probe.stepCount++] = position;
    CEngineCommCtrl::OnCommStep(position, runner);
}

class SettingsView final : public CQVJSONFormView {
public:
    SettingsView() : CQVJSONFormView(viewTemplate(), u"SETTINGS_PAGE") { m_runner.m_pThreadProc = &WriteJob; }

    int BuildRequest(int write) override
    {
        // Any flag but 1 is answered with success and touches neither the counter nor the tree.
        if (write != 1) return 1;
        ++g_probe.builds;
        IDeviceInfoManager* info = DeviceInfo();
        // The build is already counted here, so builds also rises when there is no manager.
        return info ? info->SetValue(g_probe.key, g_probe.value, 0) : jsonview::NoManager;
    }
    int IsModified() override { return g_probe.modified; }
    int CommitSettings() override
    {
        g_probe.modified = 0;
        return 1;
    }

private:
    static DWORD WriteJob(void* view)
    {
        auto* v = static_cast<CQVJSONFormView*>(view);
        // The pointer must have been a CQVJSONFormView* when it became void*, because the cast
        // back adjusts nothing. Null gives NotValid.
        return static_cast<DWORD>(v ? v->WriteSettings(&recordStep) : jsonview::NotValid);
    }
};

class SettingsCtrl final : public CFormViewCtrl {
public:
    SettingsCtrl() : CFormViewCtrl(kId0) { m_dataSize = 64; }
    void CreateViews() override { AddView(new SettingsView); }
    int CallFunction(int code, INT_PTR data) override
    {
        char text[32];
        std::snprintf(text, sizeof text, "CF%d", code);
        note(text);
        int answer = 0;
        // The batch helper is asked first. A code it answers never reaches the switch below, and
        // the remaining codes go to the base class.
        if (CQVJSONFormView::AnswerBatchCode(ActiveView(), code, &answer)) return answer;
        switch (code) {
        case pagefn::BatchStep33:
        case pagefn::BatchStep34:
        case pagefn::BatchStep36:
        case pagefn::BatchStep37:
        case pagefn::BatchStep51:
        case pagefn::Activate: return 1;
        default: return CFormViewCtrl::CallFunction(code, data);
        }
    }
};

struct ProbeReset {
    ProbeReset()
    {
        // Runs while the module loads, after g_probe and before thePage, since objects in one
        // source file are initialised in the order of their definitions.
        g_probe = SettingsPageProbe{};
        std::snprintf(g_probe.key, sizeof g_probe.key, "%s", kDefaultKey);
        std::snprintf(g_probe.value, sizeof g_probe.value, "1");
    }
} g_reset;

pagekit::PageModule<SettingsCtrl> thePage;

}   // namespace

extern "C" __attribute__((visibility("default"))) SettingsPageProbe* SettingsPage_Probe() { return &g_probe; }

extern "C" __attribute__((visibility("default"))) int SettingsPage_Write()
{
    CFormViewCtrl* ctrl = pagekit::moduleController();
    // No controller, no active view or a view of another type all end as null, and so as NotValid.
    auto* view = ctrl ? dynamic_cast<CQVJSONFormView*>(ctrl->ActiveView()) : nullptr;
    return view ? view->ApplySettings() : jsonview::NotValid;
}
