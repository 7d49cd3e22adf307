/*
 * Replaces the family controls with scripted ones, so that tests can decide what each operation
 * answers and read back what was called. A call on a control generally writes a line "id:operation
 * arguments" to the log of the one shared Script, then takes its result from that Script. While a
 * ScriptedFamilies object lives, the family creators lead to makeScriptedControl, which numbers
 * the controls as it makes them. The Script's state is guarded by its mutex, which its own methods
 * lock themselves, so the controls call them before or after their own locked sections, not inside
 * them.
 */
#include "posprinter2/tests/ScriptedControl.h"

#include "platform/base/Strings.h"

namespace posprinter2::testing {

// Numbering starts again at 1 after this, so answers keyed "1:Claim" fit the next control made. A
// control that outlives the reset keeps its old id, and its later lines, "Deleted" included, land
// in the new log.
void Script::reset()
{
    std::lock_guard lock(mutex);
    answers.clear();
    otherModels.clear();
    busyReplies = 0;
    synchronize = 1;
    realtime = {};
    settingsChanged = 0;
    unicodeFunction = 1;
    makeControl = true;
    numbers.clear();
    log.clear();
    models.clear();
    controlsMade = 0;
}

void Script::add(const std::string& line)
{
    std::lock_guard lock(mutex);
    log.push_back(line);
}

// An answer for one control wins over the one for all: with "2:Claim" and "Claim" both set,
// control 2 gets the first and control 1 the second. With neither, the result is a default Answer.
Answer Script::answer(int control, const std::string& name)
{
    std::lock_guard lock(mutex);
    auto own = answers.find(std::to_string(control) + ":" + name);
    if (own != answers.end()) return own->second;
    auto all = answers.find(name);
    return all == answers.end() ? Answer{} : all->second;
}

// Finds the lines that end in ":" plus the name, in call order and from every control. Arguments
// are part of the match: "Claim" does not find "1:Claim 1000", but "Claim 1000" does. The size
// test comes first because the later ones index back from the end of the line.
std::vector<std::string> Script::named(const std::string& name)
{
    std::lock_guard lock(mutex);
    std::vector<std::string> out;
    for (const std::string& line : log)
        if (line.size() > name.size() && line.compare(line.size() - name.size(), name.size(), name) == 0 &&
            line[line.size() - name.size() - 1] == ':')
            out.push_back(line);
    return out;
}

Script& script()
{
    static Script s;
    return s;
}

namespace {

class ScriptedControl final : public printerkit::testing::OperationsByName<CPtrBaseCtl> {
public:
    explicit ScriptedControl(int id) : m_id(id) {}
    ~ScriptedControl() override { log("Deleted"); }

    // Logs the size of the data, not its bytes.
    LONG PrintMemoryBitmap(LONG, const std::string& data, LONG, LONG, LONG, LONG* e) override
    {
        log("PrintMemoryBitmap " + std::to_string(data.size()));
        return op("PrintMemoryBitmap", e, false);
    }
    LONG PrintNormal(LONG station, const std::string& data, LONG* e) override
    {
        log("PrintNormal " + std::to_string(station) + " " + data);
        return op("PrintNormal", e, false);
    }
    LONG DirectIO(LONG, LONG*, BSTR*, LONG* e) override { return op("DirectIO", e); }
    LONG Release(LONG* e) override { return op("Release", e); }
    LONG Claim(LONG timeout, LONG* e) override
    {
        log("Claim " + std::to_string(timeout));
        return op("Claim", e, false);
    }
    LONG Close() override
    {
        LONG e = 0;
        return op("Close", &e);
    }
    LONG Open(const std::string& deviceClass, const std::string& deviceName, IDispatch*) override
    {
        log("Open " + deviceClass + " " + deviceName);
        LONG e = 0;
        return op("Open", &e, false);
    }
    LONG GetPropertyNumber(LONG index) override
    {
        std::lock_guard lock(script().mutex);
        auto it = script().numbers.find(index);
        return it == script().numbers.end() ? 0 : it->second;
    }
    std::u16string GetPropertyString(LONG index) override { return plat::toUtf16(std::to_string(index)); }
    void SetPropertyNumber(LONG index, LONG value) override
    {
        log("SetPropertyNumber " + std::to_string(index) + " " + std::to_string(value));
    }
    void SetPropertyString(LONG index, const std::u16string& value) override
    {
        log("SetPropertyString " + std::to_string(index) + " " + plat::toUtf8(value));
    }
    LONG CompareFirmwareVersion(const std::string&, LONG*, LONG* e) override
    {
        return op("CompareFirmwareVersion", e);
    }
    // On success the script's settingsChanged replaces the ext that op stored; on failure the
    // scripted ext stays. The lock is taken after op has returned, since op locks the same mutex.
    LONG ReadPrinterSettings(LONG* e) override
    {
        const LONG rc = op("ReadPrinterSettings", e);
        if (rc == 0) {
            std::lock_guard lock(script().mutex);
            *e = script().settingsChanged;
        }
        return rc;
    }
    // The cast holds only for a pointer that came from GetProperty of a ScriptedControl, which
    // really points to a Tag.
    void CopyProperties(CPtrBaseProperty* from) override
    {
        log("CopyProperties from " + std::to_string(reinterpret_cast<const Tag*>(from)->id));
    }
    LONG InitClass(const std::u16string& deviceKey, LONG* e) override
    {
        log("InitClass " + plat::toUtf8(deviceKey));
        return op("InitClass", e, false);
    }
    void ExitClass() override { log("ExitClass"); }
    // Never read through: the property object only names the control it came from.
    CPtrBaseProperty* GetProperty() override { return reinterpret_cast<CPtrBaseProperty*>(&m_tag); }
    // Each call from any control takes one entry off the shared list, even if the scripted answer
    // is a failure. With one entry, the first call reports it and the second reports kSameModel.
    // The inner block releases the mutex before op needs it.
    LONG VerifyDevice(LONG* otherModel, LONG* e) override
    {
        {
            std::lock_guard lock(script().mutex);
            auto& models = script().otherModels;
            *otherModel = kSameModel;
            if (!models.empty()) {
                *otherModel = models.front();
                models.erase(models.begin());
            }
        }
        return op("VerifyDevice", e);
    }
    void SetErrorResponse(LONG response) override { log("SetErrorResponse " + std::to_string(response)); }
    // Answered from the script's realtime pair, so an answer set under this operation's name has
    // no effect here.
    LONG GetRealtimeStatus(LONG* status) override
    {
        log("GetRealtimeStatus");
        std::lock_guard lock(script().mutex);
        *status = script().realtime.ext;
        return script().realtime.rc;
    }
    LONG CheckHealthInteractive(LONG, LONG* e) override { return op("CheckHealthInteractive", e); }
    void StartStatusThread() override { log("StartStatusThread"); }
    void PrepareErrorEvent(LONG rc, LONG ext, LONG locus) override
    {
        log("PrepareErrorEvent " + std::to_string(rc) + " " + std::to_string(ext) + " " + std::to_string(locus));
    }
    // Only the rc of the scripted answer counts; there is no ext to hand back.
    LONG CheckState(LONG flags) override
    {
        log("CheckState " + std::to_string(flags));
        return script().answer(m_id, "CheckState").rc;
    }
    void SetStatisticsText(LONG id, const std::u16string&) override
    {
        log("SetStatisticsText " + std::to_string(id));
    }
    void SetStatisticsValue(LONG id, LONG value) override
    {
        log("SetStatisticsValue " + plat::format("0x%X", static_cast<unsigned>(id)) + " " + std::to_string(value));
    }
    void ExitStatistics() override { log("ExitStatistics"); }
    void SetStandAlone() override { log("SetStandAlone"); }
    void SetJournalShareRequestOn() override { log("SetJournalShareRequestOn"); }
    void SetJournalShareRequestOff() override { log("SetJournalShareRequestOff"); }
    void SetJournalShareStateOn() override { log("SetJournalShareStateOn"); }
    void SetJournalShareStateOff() override { log("SetJournalShareStateOff"); }
    // A positive busyReplies counts down: 2 gives 1, 1, then 0 from there on. A negative one is
    // never changed, so the reply stays 1.
    LONG GetJournalShareReply() override
    {
        log("GetJournalShareReply");
        std::lock_guard lock(script().mutex);
        int& busy = script().busyReplies;
        if (busy == 0) return 0;
        if (busy > 0) --busy;
        return 1;
    }
    void EnableSharedUsb() override { log("EnableSharedUsb"); }
    void SetUnicodeMode(LONG mode) override { log("SetUnicodeMode " + std::to_string(mode)); }
    LONG CheckUnicodeFunction() override
    {
        std::lock_guard lock(script().mutex);
        return script().unicodeFunction;
    }
    void EnableMultiInterface() override { log("EnableMultiInterface"); }
    LONG SynchronizePrinter() override
    {
        log("SynchronizePrinter");
        std::lock_guard lock(script().mutex);
        return script().synchronize;
    }

private:
    struct Tag {
        int id;
    };

    LONG answer(const char* name, LONG* ext) override { return op(name, ext); }
    void log(const std::string& what) { script().add(std::to_string(m_id) + ":" + what); }
    // The line is written before the answer is looked up, so failing calls are logged too. Callers
    // that have already logged their arguments pass false, or the call would appear twice. The ext
    // is stored whatever the rc, so e must not be null.
    LONG op(const std::string& name, LONG* e, bool logged = true)
    {
        if (logged) log(name);
        const Answer a = script().answer(m_id, name);
        *e = a.ext;
        return a.rc;
    }

    int m_id;
    // Must stay declared after m_id, from which it is initialised.
    Tag m_tag{m_id};
};

}   // namespace

// The model name and number are recorded even when makeControl is off and null is returned; such a
// refusal uses up no id.
CPtrBaseCtl* makeScriptedControl(CSoBase*, CCommonProperty*, COposEvent*, const std::string& modelName,
                                 LONG otherModel)
{
    int id = 0;
    {
        std::lock_guard lock(script().mutex);
        script().models.push_back(modelName + " " + std::to_string(otherModel));
        if (!script().makeControl) return nullptr;
        id = ++script().controlsMade;
    }
    return new ScriptedControl(id);
}

ScriptedFamilies::ScriptedFamilies()
{
    for (const FamilyCreator* c : FamilyCreators()) OverrideFamilyCreator(c->name, &makeScriptedControl);
}

ScriptedFamilies::~ScriptedFamilies()
{
    for (const FamilyCreator* c : FamilyCreators()) OverrideFamilyCreator(c->name, nullptr);
}

}   // namespace posprinter2::testing
