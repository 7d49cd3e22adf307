/*
 * Stands in for a printer control so that a test decides each answer and can read back the order
 * of calls. The maker logs the request, numbers the control and returns it; its methods then go
 * through op(), which logs and looks up an answer, or note(), which only logs. Both reach the one
 * script() object, so two controls alive at once write into a single log, told apart by the tag.
 * State outlives a test unless Script::reset() is called.
 */
#include "posprinter/tests/TestControl.h"

#include "platform/base/Strings.h"
#include "platform/opos/OposConstants.h"

namespace posprinter::testing {

using namespace plat::opos;

Script& script()
{
    static Script s;
    return s;
}

namespace {

class TestControl : public printerkit::testing::OperationsByName<CPtrBaseCtl> {
public:
    // The property object is borrowed: it is never deleted here, and null is allowed because each
    // use checks it.
    TestControl(::CSoProperty* property, int number) : m_base(property), m_number(number) {}
    ~TestControl() override { script().add(tag() + "~"); }

    // The first control logs bare names; the second logs "#2 Close", and its destruction shows as
    // "#2 ~".
    std::string tag() const { return m_number == 1 ? "" : "#" + std::to_string(m_number) + " "; }
    LONG op(const char* name, LONG* ext)
    {
        // Logging comes before the lookup, so a `during` hook run by add() can still change the
        // answer to this very call.
        script().add(tag() + name);
        // The fallback is per name: a later control uses secondAnswers only for names listed there
        // and shares the first control's answers for the rest.
        const auto& answers =
            m_number > 1 && script().secondAnswers.count(name) ? script().secondAnswers : script().answers;
        auto it = answers.find(name);
        Answer a = it == answers.end() ? Answer{} : it->second;
        if (ext) *ext = a.ext;
        return a.rc;
    }
    LONG answer(const char* name, LONG* ext) override { return op(name, ext); }
    void note(const std::string& line) { script().add(tag() + line); }

    LONG PrintMemoryBitmap(LONG, const std::string&, LONG, LONG, LONG, LONG* e) override
    {
        return op("PrintMemoryBitmap", e);
    }
    LONG PrintNormal(LONG, const std::string& data, LONG* e) override
    {
        m_lastData = data;
        return op("PrintNormal", e);
    }
    LONG DirectIO(LONG, LONG* data, BSTR*, LONG* e) override
    {
        // Raising the value lets a caller see that the in/out argument came back: 5 becomes 6.
        if (data) *data += 1;
        return op("DirectIO", e);
    }
    LONG Release(LONG* e) override
    {
        m_claimed = false;
        return op("Release", e);
    }
    LONG Claim(LONG timeout, LONG* e) override
    {
        // The timeout is part of the lookup name, so an answer must be stored under "Claim 1000",
        // not "Claim".
        LONG rc = op(("Claim " + std::to_string(timeout)).c_str(), e);
        if (rc == 0) m_claimed = true;
        return rc;
    }
    LONG Close() override { return op("Close", nullptr); }
    LONG Open(const std::string&, const std::string&, IDispatch*) override { return op("Open", nullptr); }
    LONG GetPropertyNumber(LONG index) override
    {
        note("GetPropertyNumber " + std::to_string(index));
        return m_base ? m_base->GetPropertyNumber(index) : 0;
    }
    std::u16string GetPropertyString(LONG index) override
    {
        note("GetPropertyString " + std::to_string(index));
        return u"text " + plat::toUtf16(std::to_string(index));
    }
    void SetPropertyNumber(LONG index, LONG value) override
    {
        // Only logged: a later GetPropertyNumber still reads the property object, not this value.
        note("SetPropertyNumber " + std::to_string(index) + " " + std::to_string(value));
    }
    void SetPropertyString(LONG index, const std::u16string& value) override
    {
        note("SetPropertyString " + std::to_string(index) + " " + plat::toUtf8(value));
    }
    LONG CompareFirmwareVersion(const std::string&, LONG* result, LONG* e) override
    {
        if (result) *result = 7;
        return op("CompareFirmwareVersion", e);
    }
    LONG CheckDeviceSettings(LONG* e) override { return op("CheckDeviceSettings", e); }
    void CopyProperties(CPtrBaseProperty* from) override
    {
        // The pointer is a marker compared by address and must never be dereferenced; "old" means
        // it came from a TestControl's GetProperty.
        note(std::string("CopyProperties ") +
             (from == reinterpret_cast<CPtrBaseProperty*>(0x1000) ? "old" : "?"));
    }
    LONG InitClass(const std::u16string& key, LONG* e) override
    {
        // As with Claim, the key belongs to the answer's name.
        return op(("InitClass " + plat::toUtf8(key)).c_str(), e);
    }
    void ExitClass() override { note("ExitClass"); }
    // Stands for the control's property part; only its identity is looked at.
    CPtrBaseProperty* GetProperty() override { return reinterpret_cast<CPtrBaseProperty*>(0x1000); }
    LONG VerifyDevice(LONG* model, LONG* e) override
    {
        LONG rc = op("VerifyDevice", e);
        auto& models = script().verifyModels;
        *model = -1;
        // Each call uses up one model, whatever its result code: with {3, 5} the calls give 3, 5,
        // then -1.
        if (!models.empty()) {
            *model = models.front();
            models.erase(models.begin());
        }
        return rc;
    }
    void SetErrorResponse(LONG response) override { note("SetErrorResponse " + std::to_string(response)); }
    LONG GetRealtimeStatus(LONG* e) override
    {
        // The result comes from the realtime fields, so an entry in `answers` has no effect here.
        note("GetRealtimeStatus");
        *e = script().realtimeExt;
        return script().realtimeRc;
    }
    LONG RunInteractiveCheck(LONG, LONG* e) override { return op("RunInteractiveCheck", e); }
    void StartStatusThread() override { note("StartStatusThread"); }
    void PrepareErrorEvent(LONG rc, LONG ext, LONG locus) override
    {
        note("PrepareErrorEvent " + std::to_string(rc) + " " + std::to_string(ext) + " " +
             std::to_string(locus));
    }
    LONG CheckState(LONG flags) override
    {
        note("CheckState " + std::to_string(flags));
        // A scripted answer overrides the flags, and secondAnswers is not consulted. Otherwise
        // claimed is tested before enabled, so a device that is neither gives OPOS_E_NOTCLAIMED; a
        // null property object counts as neither.
        auto it = script().answers.find("CheckState");
        if (it != script().answers.end()) return it->second.rc;
        if ((flags & kMustBeClaimed) && !(m_base && m_base->GetPropertyNumber(PIDX_Claimed)))
            return OPOS_E_NOTCLAIMED;
        if ((flags & kMustBeEnabled) && !(m_base && m_base->GetPropertyNumber(PIDX_DeviceEnabled)))
            return OPOS_E_DISABLED;
        return 0;
    }
    void SetStatisticsText(LONG id, const std::u16string&) override
    {
        note("SetStatisticsText " + std::to_string(id));
    }
    void CountStatistics(LONG id, LONG value) override
    {
        // The id is logged in hexadecimal and the value in decimal: 16 and 2 give "CountStatistics
        // 0x10 2".
        note(plat::format("CountStatistics 0x%x %d", id, value));
    }
    void ExitStatisticsPart() override { note("ExitStatisticsPart"); }
    void EnableSetupFlag() override { note("EnableSetupFlag"); }
    void EnterClaimSetup() override { note("EnterClaimSetup"); }
    void LeaveClaimSetup() override { note("LeaveClaimSetup"); }
    void AfterClaim() override { note("AfterClaim"); }
    void AfterRelease() override { note("AfterRelease"); }
    LONG IsSetupBusy() override
    {
        // Counts down per poll without logging: 2 answers 1, 1, then 0.
        if (script().setupBusyPolls > 0) {
            --script().setupBusyPolls;
            return 1;
        }
        return 0;
    }
    void SetAdapterFlag() override { note("SetAdapterFlag"); }
    void SetUnicodeMode(LONG mode) override { note("SetUnicodeMode " + std::to_string(mode)); }
    LONG CheckUnicodeFunction() override { return script().unicodeFunction; }

    std::string m_lastData;

private:
    ::CSoProperty* m_base;
    int m_number;
    bool m_claimed = false;
};

}   // namespace

CPtrBaseCtl* makeTestControl(CSoBase*, ::CSoProperty* property, ::COposEvent*,
                             const std::u16string& deviceName)
{
    Script& s = script();
    // Logged before the refusal below, so a failed creation leaves its "make" line too.
    s.add("make " + plat::toUtf8(deviceName));
    if (!s.makeControl) return nullptr;
    // Only controls really made are counted, so a refusal does not use up a number. The caller
    // receives a raw pointer to delete.
    return new TestControl(property, ++s.controlsMade);
}

}   // namespace posprinter::testing
