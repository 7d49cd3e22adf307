// What a slip control hands its port part, in order: each output's bytes with its record, and each
// reply mode it sets. RecordingControl<Ctl, Factory> is the control Ctl whose part factory is
// Factory (default-constructible, a RecordingFactory over the family's factory), so its port part
// is the family's, recording; rows then read HandedCalls and check the record and modes of a send.
#pragma once

#include "platform/base/Clock.h"
#include "printerkit/parts/PtrRecords.h"

#include <mutex>
#include <new>
#include <string>
#include <vector>

namespace posprinter::testing {

struct HandedCall {
    bool output = false;   // an output (bytes and record), else a reply mode
    std::string bytes;
    PTR_DATA_INFO record;
    LONG mode = 0;
    ULONGLONG ms = 0;   // the platform clock when handed
    // The record as the rows write it: station, second station, rotation, control, output id,
    // reserved, options, dummy size.
    std::vector<LONG> Record() const
    {
        return {record.Station,  record.SecondStation, record.Rotation, record.Control,
                record.OutputId, record.Reserved,      record.Options,  record.DummySize};
    }
};

class HandedCalls {
public:
    static void Add(HandedCall call)
    {
        call.ms = GetTickCount64();
        std::lock_guard<std::mutex> l(Lock());
        List().push_back(std::move(call));
    }
    static std::vector<HandedCall> All()
    {
        std::lock_guard<std::mutex> l(Lock());
        return List();
    }
    static void Clear()
    {
        std::lock_guard<std::mutex> l(Lock());
        List().clear();
    }
    // The first output from `from` on whose bytes contain `bytes`; All().size() when none.
    static size_t FindOutput(const std::vector<HandedCall>& calls, const std::string& bytes, size_t from = 0)
    {
        for (size_t i = from; i < calls.size(); ++i)
            if (calls[i].output && calls[i].bytes.find(bytes) != std::string::npos) return i;
        return calls.size();
    }
    // The reply modes set after the output before `at` and up to it, in order.
    static std::vector<LONG> ModesBefore(const std::vector<HandedCall>& calls, size_t at)
    {
        size_t begin = at;
        while (begin > 0 && !calls[begin - 1].output) --begin;
        std::vector<LONG> modes;
        for (size_t i = begin; i < at; ++i) modes.push_back(calls[i].mode);
        return modes;
    }
    // The reply modes set right after the output at `at`, up to the next output.
    static std::vector<LONG> ModesAfter(const std::vector<HandedCall>& calls, size_t at)
    {
        std::vector<LONG> modes;
        for (size_t i = at + 1; i < calls.size() && !calls[i].output; ++i) modes.push_back(calls[i].mode);
        return modes;
    }

private:
    static std::mutex& Lock()
    {
        static std::mutex lock;
        return lock;
    }
    static std::vector<HandedCall>& List()
    {
        static std::vector<HandedCall> list;
        return list;
    }
};

template <class Base> class RecordingIO : public Base {
public:
    using Base::Base;
    LONG OutputCommand(const CStringEx& data, const PTR_DATA_INFO& info, LONG* ext) override
    {
        HandedCall call;
        call.output = true;
        call.bytes.assign(data.begin(), data.end());
        call.record = info;
        HandedCalls::Add(std::move(call));
        return Base::OutputCommand(data, info, ext);
    }
    void PrepareReply(LONG kind, LONG count) override
    {
        HandedCall call;
        call.mode = kind;
        HandedCalls::Add(std::move(call));
        Base::PrepareReply(kind, count);
    }
};

// The family's factory whose port part is IO, recording.
template <class Factory, class IO> class RecordingFactory : public Factory {
public:
    using Factory::Factory;
    CPtrIO* CreateIO(CPtrBaseProperty** property, CPtrBaseState** state, CPtrCommonRcmd** rcmd, CPtrOptions* options,
                     COposEvent* events, IEJPtrStoreAccessPtr** store) override
    {
        return new (std::nothrow) RecordingIO<IO>(property, state, rcmd, options, events, store);
    }
};

template <class Ctl, class Factory> class RecordingControl : public Ctl {
public:
    using Ctl::Ctl;
    CPtrBaseInstanceFactory* CreateInstanceFactory() override { return new (std::nothrow) Factory; }
};

}   // namespace posprinter::testing
