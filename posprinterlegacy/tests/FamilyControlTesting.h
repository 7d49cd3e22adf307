// What the model families' control tests share: a family control with ControlTesting.h's scripted
// printer state on the legacy base's fake printer, the information a test gives, and a fixture
// that opens and claims it on "COM1" under the test clock. The printer answers the completion
// requests that follow an output which waits for its print (GS r 1, or the process-ID request of a
// printer that confirms jobs by process id) at once.
#pragma once

#include "outside/ServiceBaseL/include/ServiceBaseLDouble.h"
#include "platform/opos/OposConstants.h"
#include "posprinterlegacy/output/CPtrCommonInfo.h"
#include "posprinterlegacy/service/CPtrDevicePreparationParts.h"
#include "posprinterlegacy/service/CPtrCommonCtl.h"
#include "posprinterlegacy/FamilySelection.h"
#include "posprinterlegacy/tests/ControlTesting.h"
#include "testing/SuiteTesting.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <typeinfo>

namespace posprinterlegacy::tests {

inline const std::string kCompletionRequest("\x1D\x72\x01", 3);
inline const std::string kProcessIdRequest("\x1D\x28\x48\x06\x00\x30\x30" "FFFF", 11);
inline const std::string kProcessIdAnswer("\x37\x22" "FFFF\x00", 7);
inline const std::string kSelectPrinter("\x1B\x3D\x01", 3);

// The printer's information as a test gives it, read at once.
class GivenInfo final : public CPtrCommonInfo {
public:
    GivenInfo() : CPtrCommonInfo(nullptr, nullptr, nullptr) {}
    LONG ReadPrinterInfo(LONG* ext) override
    {
        *ext = 0;
        return 0;
    }
    LONG GetInfoNumber(LONG type, LONG* value) override
    {
        auto f = numbers.find(type);
        if (f == numbers.end()) return plat::opos::OPOS_E_ILLEGAL;
        *value = f->second;
        return plat::opos::OPOS_SUCCESS;
    }
    LONG GetInfoString(LONG type, std::string& value) override
    {
        auto f = texts.find(type);
        if (f == texts.end()) return plat::opos::OPOS_E_ILLEGAL;
        value = f->second;
        return plat::opos::OPOS_SUCCESS;
    }
    std::map<LONG, LONG> numbers;
    std::map<LONG, std::string> texts;
};

template <class Ctl, class State> class Scripted final : public Ctl {
public:
    Scripted(CCommonProperty* property, COposEvent* events) : Ctl(nullptr, property, events, "L1", 0) {}
    ~Scripted() override { this->ExitClass(); }
    CPtrCommonState* CreateState() override
    {
        state = new ScriptedState<State>(&this->m_propertyHolder, nullptr, &this->m_stateOwner);
        return state;
    }
    LONG GetRealtimeStatus(LONG* code) override
    {
        *code = 0;
        return 0;
    }
    // The information part: the given one where the test set it, else the family's.
    CPtrCommonInfo* CreateInfo() override
    {
        if (!given) return Ctl::CreateInfo();
        info = new GivenInfo();
        return info;
    }
    CPtrCommonRcmd* Rcmd() const { return this->m_rcmd.get(); }
    CPtrIO* IO() const { return this->m_io.get(); }
    // The shared printer's preparation parts of this control, on its parts.
    std::unique_ptr<CPtrDevicePreparationParts> PreparationParts()
    {
        std::unique_ptr<CPtrDevicePreparationParts> p(this->CreatePreparationParts());
        p->SetParts(this->m_state, this->m_statistics, this->m_ptrProperty.get(), this->m_options.get(),
                    this->m_rcmd.get(), this->m_info.get(), nullptr, this->m_io.get(), this->m_async.get());
        p->SetDeviceKey(this->m_deviceKey);
        return p;
    }
    ScriptedState<State>* state = nullptr;
    bool given = false;
    GivenInfo* info = nullptr;
};

// ControlTesting.h's fixture with the family's scripted control, opened with or without a claim.
class FamilyControlTest : public FakePrinterControl {
public:
    static constexpr const char16_t* kKey = kDeviceKey;
    enum class Claimed { No, Yes };
    enum class Info { Own, Given };
    // The control opened on the device key and claimed (Claimed::No: only opened). With
    // Info::Given the control's information part is a GivenInfo (c->info).
    template <class Ctl, class State>
    Scripted<Ctl, State>* Make(Claimed claimed = Claimed::Yes, Info info = Info::Own)
    {
        auto* c = new Scripted<Ctl, State>(&property, &events);
        c->given = info == Info::Given;
        ctl.reset(c);
        LONG ext = 0;
        EXPECT_EQ(ctl->InitClass(u"POSPrinter\\L1", &ext), plat::opos::OPOS_SUCCESS) << ext;
        store = ctl->PtrProperty();
        if (claimed == Claimed::No) return c;
        EXPECT_EQ(ctl->Claim(1000, &ext), plat::opos::OPOS_SUCCESS) << ext;
        fake = iocore::fake::FakePrinter::get(u"COM1");
        fake->script(kCompletionRequest, std::string("\x00", 1), true);
        fake->script(kProcessIdRequest, kProcessIdAnswer, true);
        return c;
    }
    // The creator's control for a device name, opened on the device key (not claimed); the
    // control's class must be `type`.
    void Create(FamilyCreator creator, const char* name, const std::type_info& type)
    {
        std::unique_ptr<CPtrCommonCtl> made(creator(nullptr, &property, &events, name, 0));
        ASSERT_NE(made, nullptr);
        const CPtrCommonCtl& c = *made;
        EXPECT_EQ(typeid(c), type);
        ctl = std::move(made);
        LONG ext = 0;
        ASSERT_EQ(ctl->InitClass(u"POSPrinter\\L1", &ext), plat::opos::OPOS_SUCCESS) << ext;
        store = ctl->PtrProperty();
    }
    // The bytes written since the last clearWrites, without the completion requests.
    std::string sent()
    {
        std::string all;
        for (const std::string& w : fake->writes()) all += w;
        for (const std::string* request : {&kCompletionRequest, &kProcessIdRequest})
            for (size_t at; (at = all.find(*request)) != std::string::npos;) all.erase(at, request->size());
        return all;
    }
    LONG number(LONG id, LONG station = -1) { return store->GetPropertyNumber(id, station, 1); }
    std::u16string string(LONG id, LONG station = -1) { return store->GetPropertyString(id, station, 1); }
};

inline std::string text(const CStringEx& b) { return std::string(b.begin(), b.end()); }

}   // namespace posprinterlegacy::tests
