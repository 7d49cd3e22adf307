// Test pages from one source: the batch page takes part in the batch save and depends on a block
// of its own; the hidden page declines to be listed for the connected printer; the plain page is a
// second listed page that reports the batch page's id.
#include "utility/frame/tests/SamplePage.h"

#include "pagekit/FormViewCtrl.h"
#include "utility/frame/tests/TestPageTemplate.h"
#include "utility/include/PageContract.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

SamplePageProbe g_probe{};

void note(const char* text)
{
    std::strncat(g_probe.log, text, sizeof g_probe.log - std::strlen(g_probe.log) - 2);
    std::strncat(g_probe.log, ";", sizeof g_probe.log - std::strlen(g_probe.log) - 1);
}

#if defined(SAMPLE_HIDDEN)
constexpr DWORD kId0 = 0x10006;
constexpr UINT kDialogId = 102;
#elif defined(SAMPLE_PLAIN)
constexpr DWORD kId0 = 0x10004;   // the batch page's id: only the first registers the block
constexpr UINT kDialogId = 103;
#elif defined(SAMPLE_DECORATED)
constexpr DWORD kId0 = 0x10008;
constexpr UINT kDialogId = 104;
#elif defined(SAMPLE_CERT)
constexpr DWORD kId0 = 0x1000A;
constexpr UINT kDialogId = 105;
#else
constexpr DWORD kId0 = 0x10004;
constexpr UINT kDialogId = 101;
#endif
constexpr DWORD kDependId = 0x10010;

plat::ui::DialogTemplate viewTemplate() { return frametest::testPageTemplate(kDialogId, u"Sample page"); }

class SampleView : public CPageView {
public:
    SampleView() : CPageView(viewTemplate()) {}
    ~SampleView() override { note("ViewGone"); }
    int ReadPrinterSettings() override
    {
        note("Read");
        return g_probe.readResult;
    }
    int HasChanges() override { return g_probe.hasChanges; }
    bool CanLeavePage() override
    {
        note("CanLeave");
        return g_probe.leaveAllowed != 0;
    }
    int CheckMenuState() override
    {
        note("Check");
        return g_probe.checkMenuState;
    }
    int StoreSettings() override
    {
        ++g_probe.stores;
        note("Store");
        return 1;
    }
};

class SampleCtrl : public CFormViewCtrl {
public:
    SampleCtrl() : CFormViewCtrl(kId0) { m_dataSize = 64; }
    int OnInitializePlugin() override
    {
        note("Init");
        const char* forced = std::getenv("SAMPLE_PAGE_INIT_RESULT");
        return forced ? std::atoi(forced) : 0;
    }
    void CreateViews() override { AddView(new SampleView); }
    void OnPageShown() override { note("Shown"); }
    int CallFunction(int code, INT_PTR data) override
    {
        char text[32];
        std::snprintf(text, sizeof text, "CF%d", code);
        note(text);
#ifdef SAMPLE_HIDDEN
        if (code == pagefn::ListCheck) return pageresult::NotListed;
#elif defined(SAMPLE_CERT)
        // The certificate page: its renewal asks the host to end after the report.
        if (code == pagefn::CertRenew) return 1;
#elif !defined(SAMPLE_PLAIN)
        if (code == pagefn::TakesPartInBatch) return 1;
#endif
        return CFormViewCtrl::CallFunction(code, data);
    }
    int SetDefaltDataToPluginDataMgr(DWORD id0) override
    {
        char text[32];
        std::snprintf(text, sizeof text, "SDD:%X", static_cast<unsigned>(id0));
        note(text);
        return 1;
    }
    int GetDependPluginData(PluginInfo* buffer, int* count) override
    {
        note(buffer ? "GDP:buf" : "GDP:null");
        if (count) *count = 1;
        if (buffer) buffer[0] = PluginInfo{kDependId, kPluginDataVersion, 48};
        return 1;
    }
};

struct ProbeReset {
    ProbeReset()
    {
        g_probe = SamplePageProbe{};
        g_probe.leaveAllowed = 1;
        g_probe.readResult = 1;
    }
} g_reset;

pagekit::PageModule<SampleCtrl> thePage;

}   // namespace

extern "C" __attribute__((visibility("default"))) SamplePageProbe* SamplePage_Probe() { return &g_probe; }

#ifdef SAMPLE_PLAIN
// The menu name by key: "PLAIN" names the page; "SHORT" asks for room and then fails.
extern "C" __attribute__((visibility("default"))) int
FORMVIEWDLL_GetMenuName(const char16_t* key, int keyLength, char16_t* buffer, int bufferLength, int* needed)
{
    const std::u16string k(key, static_cast<size_t>(keyLength));
    const std::u16string name = k == u"PLAIN" ? u"Plain From Page" : k == u"SHORT" ? u"Never" : u"";
    if (name.empty()) return -1;
    if (!buffer || bufferLength < static_cast<int>(name.size()) + 1) {
        if (needed) *needed = static_cast<int>(name.size()) + 1;
        return -8;
    }
    if (k == u"SHORT") return -1;
    std::char_traits<char16_t>::copy(buffer, name.c_str(), name.size() + 1);
    return 0;
}
#endif
