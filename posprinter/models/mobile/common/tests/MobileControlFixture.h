// What the mobile families' control tests share on the device core's double: the printer's
// identity, a fixture over the compact claim fixture with the store's numbers, a control claimed and enabled, and DirectIO
// driven with an answer; a leaf with its device-preparation parts wired as the enabling wires them;
// and a leaf whose port part records the record fields of every output it is handed (the
// double sees only an output's mode, exclusivity and checks).
#pragma once

#include "posprinter/models/shared/tests/CompactFixture.h"
#include "printerkit/parts/PtrRecords.h"

#include <mutex>
#include <ostream>
#include <new>
#include <string>
#include <vector>

namespace printerkit {

// Output records compare field by field and print as {Station, SecondStation, Rotation, Control,
// OutputId, Reserved, Options, DummySize}.
inline bool operator==(const PTR_DATA_INFO& a, const PTR_DATA_INFO& b)
{
    return a.Station == b.Station && a.SecondStation == b.SecondStation && a.Rotation == b.Rotation &&
        a.Control == b.Control && a.OutputId == b.OutputId && a.Reserved == b.Reserved && a.Options == b.Options &&
        a.DummySize == b.DummySize;
}

inline std::ostream& operator<<(std::ostream& out, const PTR_DATA_INFO& i)
{
    out << "{" << i.Station << ", " << i.SecondStation << ", " << i.Rotation << ", 0x" << std::hex << i.Control
        << std::dec << ", " << i.OutputId << ", " << i.Reserved << ", 0x" << std::hex << i.Options << std::dec << ", "
        << i.DummySize << "}";
    return out;
}

}   // namespace printerkit

namespace posprinter::testing {

// name with its ASCII letters in lower case (the family cascades read names in any case).
inline std::u16string lowerAscii(std::u16string name)
{
    for (char16_t& ch : name)
        if (ch >= u'A' && ch <= u'Z') ch = static_cast<char16_t>(ch - u'A' + u'a');
    return name;
}

// The printer's identity as the verification reads it: item 1 the model id, 3 the autocutter, 8
// and 10 the maker, each settable by a row.
template <LONG Model, LONG Cutter> class MobileInfo : public CPtrBaseInfo {
public:
    LONG model = Model, item8 = 0, cutter = Cutter;
    std::string maker = "TALVO";
    LONG ReadPrinterInfo(LONG* ext) override
    {
        *ext = 0;
        return 0;
    }
    LONG GetInfoString(LONG type, std::string& text) override
    {
        text = type == 10 ? maker : std::string();
        return 0;
    }
    LONG GetInfoNumber(LONG type, LONG* value) override
    {
        *value = type == 1 ? model : type == 8 ? item8 : type == 3 ? cutter : 0;
        return 0;
    }
    LONG ReadExtendedInfo(LONG*) override { return 0; }
};

template <class Info, class Control = CPtrCommonCtl>
class MobileControlFixture : public CompactClaimFixture<Info, Control> {
protected:
    CPtrBaseProperty& Store() { return *this->control->GetProperty(); }
    LONG Get(LONG id, LONG station = -1) { return Store().GetPropertyNumber(id, station, 1); }
    void Set(LONG id, LONG value, LONG station = -1) { Store().SetPropertyNumber(id, value, station, 1); }
    // A control of class Ctl claimed and enabled, the printer ready, the writes afresh.
    template <class Ctl> Ctl& Enabled()
    {
        auto& c = this->template Make<Ctl>();
        LONG ext = 0;
        EXPECT_EQ(this->Drive([&] { return c.Claim(1000, &ext); }).first, plat::opos::OPOS_SUCCESS);
        this->ReportReady(c);
        iocore::fake::setStateItem(6, 0, 1);
        Set(plat::opos::PIDX_DeviceEnabled, 1);
        Set(plat::opos::PIDX_State, plat::opos::OPOS_S_IDLE);
        c.StatePart()->EnableInitialized();
        this->fake->clearWrites();
        return c;
    }
    // DirectIO with *data; reply, when given, is what the printer answers.
    LONG Direct(CPtrCommonCtl& c, LONG command, LONG* data, const std::u16string& in, LONG* ext,
                const std::string& reply = {})
    {
        BSTR text = SysAllocString(in.c_str());
        const auto answer = [&] {
            if (!reply.empty()) this->fake->emitData(reply);
        };
        const LONG r = this->Drive([&] { return c.DirectIO(command, data, &text, ext); }, 20, answer).first;
        SysFreeString(text);
        return r;
    }
    // DirectIO with data as its number; out, when given, takes the text it answers.
    LONG Direct(CPtrCommonCtl& c, LONG command, LONG data, const std::u16string& in, LONG* ext,
                std::u16string* out = nullptr, const std::string& reply = {})
    {
        BSTR text = SysAllocString(in.c_str());
        LONG d = data;
        const auto answer = [&] {
            if (!reply.empty()) this->fake->emitData(reply);
        };
        const LONG r = this->Drive([&] { return c.DirectIO(command, &d, &text, ext); }, 20, answer).first;
        if (out) *out = text ? std::u16string(text) : std::u16string();
        SysFreeString(text);
        return r;
    }
};

// A leaf with its device-preparation parts wired as the enabling wires them.
template <class Leaf> class WithParts : public Leaf {
public:
    using Leaf::Leaf;
    CPtrDevicePreparationParts& WiredParts()
    {
        this->m_preparationParts->SetParts(this->m_state, this->m_statistics, this->m_property, this->m_options,
                                           this->m_rcmd, this->PrinterInfo(), this->StoredImagesPart(), this->m_io,
                                           this->m_async, this->m_registeredBitmaps);
        this->m_preparationParts->SetDeviceName(this->m_deviceName);
        return *this->m_preparationParts;
    }
};

// One output the port part was handed: its bytes and its record.
struct OutputRecord {
    std::string bytes;
    PTR_DATA_INFO info;
};

// The family's port part IO, recording what OutputCommand and OutputCommandEx are handed (from
// any thread) before it sends it.
template <class IO> class RecordingPort : public IO {
public:
    using IO::IO;
    LONG OutputCommand(const CStringEx& data, const PTR_DATA_INFO& info, LONG* ext) override
    {
        Record(data, info);
        return IO::OutputCommand(data, info, ext);
    }
    LONG OutputCommandEx(const CStringEx& data, const PTR_DATA_INFO& info, const PRINTER_SETTINS& first,
                         const PRINTER_SETTINS& second, LONG* ext) override
    {
        Record(data, info);
        return IO::OutputCommandEx(data, info, first, second, ext);
    }
    std::vector<OutputRecord> Records() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_records;
    }
    void ClearRecords()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_records.clear();
    }
    // The records of the outputs whose bytes were bytes, in order.
    std::vector<PTR_DATA_INFO> RecordsOf(const std::string& bytes) const
    {
        std::vector<PTR_DATA_INFO> found;
        for (const OutputRecord& r : Records())
            if (r.bytes == bytes) found.push_back(r.info);
        return found;
    }

private:
    void Record(const CStringEx& data, const PTR_DATA_INFO& info)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_records.push_back({std::string(data.begin(), data.end()), info});
    }
    mutable std::mutex m_mutex;
    std::vector<OutputRecord> m_records;
};

// A leaf (with its parts wired) whose family factory Factory makes the recording form of the port
// part IO.
template <class Leaf, class Factory, class IO> class RecordedLeaf : public WithParts<Leaf> {
public:
    using WithParts<Leaf>::WithParts;
    RecordingPort<IO>& Port() { return dynamic_cast<RecordingPort<IO>&>(*this->m_io); }
    CPtrBaseInstanceFactory* CreateInstanceFactory() override
    {
        return new (std::nothrow) RecordingFactory(this->Parts());
    }

private:
    class RecordingFactory : public Factory {
    public:
        using Factory::Factory;
        CPtrIO* CreateIO(CPtrBaseProperty** property, CPtrBaseState** state, CPtrCommonRcmd** rcmd,
                         CPtrOptions* options, COposEvent* events, IEJPtrStoreAccessPtr** store) override
        {
            return new (std::nothrow) RecordingPort<IO>(property, state, rcmd, options, events, store);
        }
    };
};

}   // namespace posprinter::testing
