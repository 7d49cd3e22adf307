// The MICR service object: the lock, the model selection at OpenService and the common wrapper
// (lock, model call, offline mapping, ResultCode and ResultCodeExtended) of the 26 MICR methods.
// It holds no MICR logic: every method goes to the model object (a CProcCommon subclass), which
// reaches the service base only through the operations below. The object of a base's own class
// (micr/legacy/ServiceObject.h) takes the dispatch calls, traces them and hands them here.
#pragma once

#include "micr/settings/MicrVariant.h"
#include "micr/base/Binding.h"
#include "micr/base/ServiceBase.h"
#include "platform/base/Sync.h"

#include <memory>
#include <string>

namespace micr {

class CProcCommon;

class CSoMICRCtl {
public:
    CSoMICRCtl(base::IServiceBase& serviceBase, base::IBinding& binding, MicrVariant variant);
    ~CSoMICRCtl();
    CSoMICRCtl(const CSoMICRCtl&) = delete;
    CSoMICRCtl& operator=(const CSoMICRCtl&) = delete;

    // The service lock (re-entrant): the dispatch side holds it while it traces a call.
    plat::CriticalSection& Lock() { return m_lock; }
    plat::CriticalSection& EventLock() { return m_eventLock; }
    MicrVariant variant() const { return m_variant; }
    base::IServiceBase& serviceBase() const { return m_base; }
    base::IBinding& binding() const { return m_binding; }
    CProcCommon* model() const { return m_model.get(); }

    // ---- the methods, by dispatch id
    LONG OpenService(const std::string& deviceClass, const std::string& deviceName, IDispatch* control);
    LONG Close();
    LONG Claim(LONG timeout);
    LONG Release();
    LONG CheckHealth(LONG level);
    LONG DirectIO(LONG command, LONG& data, std::u16string& text);
    LONG GetPropertyNumber(LONG index);
    std::u16string GetPropertyString(LONG index);
    void SetPropertyNumber(LONG index, LONG number);
    void SetPropertyString(LONG index, const std::u16string& text);
    LONG COFreezeEvents(LONG freeze);
    LONG GetOpenResult();
    LONG ReleaseDevice();
    LONG ClaimDevice(LONG timeout);
    LONG CloseService();
    LONG BeginInsertion(LONG timeout);
    LONG BeginRemoval(LONG timeout);
    LONG ClearInput();
    LONG EndInsertion();
    LONG EndRemoval();
    LONG ResetStatistics(const std::string& list);
    LONG RetrieveStatistics(std::string& buffer);
    LONG UpdateStatistics(const std::string& list);
    LONG CompareFirmwareVersion(const std::string& fileName, LONG& result);
    LONG UpdateFirmware(const std::string& fileName);
    LONG ClearInputProperties();

    // The base delivers queued events here, on its event thread, under the event lock (not the
    // service lock).
    LONG FireData(LONG status);
    LONG FireError(LONG resultCode, LONG extended, LONG locus);

    // ---- what the model object calls of the service base
    LONG IsOpened();
    LONG IsDeferredAutoDisable();
    LONG SOData(LONG status);
    LONG SODirectIO(LONG eventNumber, LONG* data, std::u16string* text);
    LONG SOError(LONG resultCode, LONG extended, LONG locus, LONG* response);
    LONG SOStatusUpdate(LONG status);
    LONG ConvertToASCII(const std::vector<BYTE>& bytes, std::u16string& text);
    LONG IsFrozen();
    void COFreeze(LONG freeze);
    void Freeze(LONG freeze);
    void SleepWPM(DWORD ms);
    void QueueEvent(LONG type, LONG n1, LONG n2, LONG n3, const std::u16string& text);
    void RemoveAllEvents(LONG kind);
    void OpenExit();
    LONG OpenInit(const char* deviceClass, const char* deviceName, IDispatch* control, LONG kind, LONG option);
    DWORD WaitForSingleObjectWPM(HANDLE handle, DWORD ms);
    void SetOpenResult(LONG value);
    void SetResult(LONG code, LONG extended);
    // The trace name of a property index; "" for one without.
    static const char* GetPropertyName(LONG index);
    // "DllName" of the device key below "\ServiceOPOS": 1 when read, else 0.
    LONG GetDllName(const std::string& deviceKeyPath, std::string& dllName);
    // The folder of the service's own module (else the kit's "OposDir"): 1 when found, else 0.
    LONG GetServiceFolder(const std::string& dllName, std::string& folder);
    // 111 for a printer error's extended code (cover, paper, head and the four error kinds), else
    // code.
    static LONG MapOfflineResult(LONG code, LONG extended);

private:
    // The common wrapper's tail: the offline mapping where the method has it, then SetResult.
    LONG finish(LONG code, LONG extended, bool offlineMap);
    // The statistics and firmware methods' checks: open, claimed and enabled, then the
    // capabilities; 0 or the refusal (stored).
    LONG statisticsGate(std::initializer_list<LONG> capabilities);
    // A property write: closed without a model, else `set(model, ext)`, both trace lines (by name
    // and by number) and the result.
    template <class Value, class Set> void setProperty(LONG index, const Value& value, Set set);
    void deleteModel();

    base::IServiceBase& m_base;
    base::IBinding& m_binding;
    MicrVariant m_variant;
    plat::CriticalSection m_lock;
    // Held by an event's delivery and by Close (taken before m_lock) while it deletes the model.
    plat::CriticalSection m_eventLock;
    std::unique_ptr<CProcCommon> m_model;
};

}   // namespace micr
