// A device core's service-base objects bound to the kit's faces (ServiceFaces.h, JournalShare.h,
// DevicePreparation.h). The relays hold the core's object (owned where it says so) and pass every
// call on as it is; PartsRelay goes the other way, handing the core's preparation thread the kit's
// parts. A service instantiates them with its core's classes in its devcore/ folder; nothing here
// names a core.
#pragma once

#include "printerkit/devcore/DevicePreparation.h"
#include "printerkit/devcore/JournalShare.h"
#include "printerkit/devcore/ServiceFaces.h"

#include <memory>
#include <string>
#include <utility>

namespace printerkit {

template <class CoreEvents> class EventsRelay final : public COposEvent {
public:
    static_assert(LONG(CoreEvents::Data) == Data && LONG(CoreEvents::DirectIO) == DirectIO &&
                  LONG(CoreEvents::Error) == Error && LONG(CoreEvents::OutputComplete) == OutputComplete &&
                  LONG(CoreEvents::StatusUpdate) == StatusUpdate);
    explicit EventsRelay(CoreEvents* to) : m_to(to) {}
    void QueueEvent(LONG type, LONG n1, LONG n2, LONG n3, const std::u16string& text) override
    {
        m_to->QueueEvent(type, n1, n2, n3, text);
    }
    void RemoveAll(LONG type) override { m_to->RemoveAll(type); }

private:
    CoreEvents* m_to;
};

template <class CoreProperty> class SoPropertyRelay final : public CSoProperty {
public:
    explicit SoPropertyRelay(CoreProperty* to) : m_to(to) {}
    LONG GetPropertyNumber(LONG index) override { return m_to->GetPropertyNumber(index); }
    std::u16string GetPropertyString(LONG index) override { return m_to->GetPropertyString(index); }
    void SetPropertyNumber(LONG index, LONG value) override { m_to->SetPropertyNumber(index, value); }
    void SetPropertyString(LONG index, const std::u16string& value) override
    {
        m_to->SetPropertyString(index, value);
    }

private:
    CoreProperty* m_to;
};

// A service base's common property object that speaks GetNumber, GetString, SetNumber and SetString
// (device core B's, the legacy base's), as the kit's store reads it: 0, an empty text and no write
// while there is none. The relay owns nothing; the object belongs to the service base.
template <class CoreProperty> class CommonPropertyRelay final : public CSoProperty {
public:
    explicit CommonPropertyRelay(CoreProperty* to) : m_to(to) {}
    LONG GetPropertyNumber(LONG index) override { return m_to ? m_to->GetNumber(index) : 0; }
    std::u16string GetPropertyString(LONG index) override
    {
        std::u16string text;
        if (m_to) m_to->GetString(text, index);
        return text;
    }
    void SetPropertyNumber(LONG index, LONG value) override
    {
        if (m_to) m_to->SetNumber(index, value);
    }
    void SetPropertyString(LONG index, const std::u16string& value) override
    {
        if (m_to) m_to->SetString(index, value);
    }

private:
    CoreProperty* m_to;
};

// Owns the core's statistics of one device key.
template <class CoreStatistics> class BoundStatistics final : public CPtrStatistics {
public:
    explicit BoundStatistics(const std::u16string& deviceKey) : m_stats(deviceKey) {}
    LONG InitStatistics() override { return m_stats.InitStatistics(); }
    LONG ExitStatistics() override { return m_stats.ExitStatistics(); }
    LONG ResetStatistics(const std::u16string& names, LONG* extended) override
    {
        return m_stats.ResetStatistics(names, extended);
    }
    LONG RetrieveStatistics(std::u16string& xml, LONG* extended) override
    {
        return m_stats.RetrieveStatistics(xml, extended);
    }
    LONG UpdateStatistics(const std::u16string& settings, LONG* extended) override
    {
        return m_stats.UpdateStatistics(settings, extended);
    }
    LONG SetValue(LONG id, const std::u16string& text) override { return m_stats.SetValue(id, text); }
    LONG SetValue(LONG id, LONG count) override { return m_stats.SetValue(id, count); }
    LONG InitInstance() override { return m_stats.InitInstance(); }
    LONG SetAttribute(LONG id, LONG value) override { return m_stats.SetAttribute(id, value); }
    LONG GetAttribute(LONG id, LONG* value) override { return m_stats.GetAttribute(id, value); }
    LONG GetClaimedDevice() override { return m_stats.GetClaimedDevice(); }
    LONG SetDeviceInfo(const std::u16string& name, const std::u16string& value) override
    {
        return m_stats.SetDeviceInfo(name, value);
    }
    LONG PortOpen() override { return m_stats.PortOpen(); }
    LONG PortClose() override { return m_stats.PortClose(); }
    CoreStatistics& Core() { return m_stats; }

private:
    CoreStatistics m_stats;
};

// CoreShare is the core's share-information class; the relay keeps the core's share alive.
template <class CoreShare> class ShareRelay final : public IEJPtrShareInfo {
public:
    explicit ShareRelay(std::shared_ptr<CoreShare> to) : m_to(std::move(to)) {}
    void SetSetupMark(LONG on) override { m_to->SetSetupMark(on); }
    void SetClaimedMark(LONG on) override { m_to->SetClaimedMark(on); }
    LONG GetClaimedMark() override { return m_to->GetClaimedMark(); }
    LONG IsSetupBusy() override { return m_to->IsSetupBusy(); }
    void NotifySettingsChanged() override { m_to->NotifySettingsChanged(); }
    LONG TakeSettingsChanged() override { return m_to->TakeSettingsChanged(); }
    LONG GetFlags() override { return m_to->GetFlags(); }
    void SetFlags(LONG flags) override { m_to->SetFlags(flags); }
    BYTE GetJournalCapture() override { return m_to->GetJournalCapture(); }
    BYTE GetSettingsChanged() override { return m_to->GetSettingsChanged(); }
    void SetSettingsChanged(BYTE value) override { m_to->SetSettingsChanged(value); }
    BYTE GetJournalReserved() override { return m_to->GetJournalReserved(); }
    void SetPrinterClaimed(BYTE value) override { m_to->SetPrinterClaimed(value); }
    void SetPrinterClaiming(BYTE value) override { m_to->SetPrinterClaiming(value); }
    BYTE GetJournalBusy() override { return m_to->GetJournalBusy(); }

private:
    std::shared_ptr<CoreShare> m_to;
};

// CoreQueue is the core's queue of CoreRecord; a record crosses as its command, dummy size and
// statistics.
template <class CoreQueue, class CoreRecord> class StoreRelay final : public IEJPtrStoreQueue {
public:
    explicit StoreRelay(std::shared_ptr<CoreQueue> to) : m_to(std::move(to)) {}
    void Push(const CEJTransactionData& record) override
    {
        CoreRecord core;
        core.SetCommand(record.GetCommand());
        core.SetDummySize(record.GetDummySize());
        for (LONG id = 0; id < CEJTransactionData::kStatistics; ++id)
            if (LONG v = record.GetStatistics(id)) core.SetStatistics(id, v);
        m_to->Push(core);
    }
    bool Pop(CEJTransactionData& record) override
    {
        CoreRecord core;
        if (!m_to->Pop(core)) return false;
        record = CEJTransactionData();
        record.SetCommand(core.GetCommand());
        record.SetDummySize(core.GetDummySize());
        for (LONG id = 0; id < CEJTransactionData::kStatistics; ++id)
            record.SetStatistics(id, core.GetStatistics(id));
        return true;
    }
    size_t Size() override { return m_to->Size(); }

private:
    std::shared_ptr<CoreQueue> m_to;
};

// Handed to the core's preparation thread in place of the kit's parts.
template <class CoreParts> class PartsRelay final : public CoreParts {
public:
    explicit PartsRelay(CBaseDevicePreparationParts* to) : m_to(to) {}
    LONG SetParameter(LONG id, void* value) override { return m_to->SetParameter(id, value); }
    LONG Initialize(LONG* extended) override { return m_to->Initialize(extended); }
    LONG Release(LONG* extended) override { return m_to->Release(extended); }
    LONG Recover(LONG* extended) override { return m_to->Recover(extended); }
    LONG IsThisDeviceCategory(LONG category) override { return m_to->IsThisDeviceCategory(category); }
    LONG GetRecoveringDummyDataSize() override { return m_to->GetRecoveringDummyDataSize(); }

private:
    CBaseDevicePreparationParts* m_to;
};

// A core's preparation of one device (not owned: the core's factory keeps it) as the kit's face.
// The kit's parts reach the core's thread through a PartsRelay the binding keeps while the parts
// are the ones started last; a state is the core's (CoreState) behind the kit's face, as
// BoundState makes it, or none.
template <class CorePreparation, class CoreParts, class CoreState>
class BoundPreparation final : public CBaseDevicePreparation {
public:
    explicit BoundPreparation(CorePreparation* to) : m_to(to) {}
    LONG StartWithParts(LONG category, HANDLE doneEvent, CBaseDevicePreparationParts* parts,
                        CPtrBaseState* state) override
    {
        if (!parts) return m_to->StartWithParts(category, doneEvent, nullptr, nullptr);
        if (!m_parts || m_partsOf != parts) {
            m_to->Stop(-1);   // the core's thread lets go of the relay before it goes
            m_parts = std::make_unique<PartsRelay<CoreParts>>(parts);
            m_partsOf = parts;
        }
        return m_to->StartWithParts(category, doneEvent, m_parts.get(), dynamic_cast<CoreState*>(state));
    }
    LONG Stop(LONG category) override { return m_to->Stop(category); }
    LONG Suspend(LONG category) override { return m_to->Suspend(category); }
    LONG Resume(LONG category) override { return m_to->Resume(category); }
    LONG IsRunning() override { return m_to->IsRunning(); }
    LONG GetLastResult(LONG* extended) override { return m_to->GetLastResult(extended); }
    void SetPollInterval(DWORD ms) override { m_to->SetPollInterval(ms); }
    LONG Initializations() override { return m_to->Initializations(); }

private:
    CorePreparation* m_to;
    std::unique_ptr<PartsRelay<CoreParts>> m_parts;
    CBaseDevicePreparationParts* m_partsOf = nullptr;
};

}   // namespace printerkit
