// The port parts of the label family and its liner-free sister. Replies the families sort
// themselves: the paper-layout and memory-switch replies whose second byte is '8' or '9' (the
// liner-free family also '[') count for a caller waiting for a setting reply; an eight-byte
// '#' reply drops every queued output when pending output is dropped on a new error (0x10004).
// Every other reply is the common port part's.
#pragma once

#include "posprinter/KitNames.h"
#include "printerkit/parts/CPtrIO.h"

namespace posprinter {

class CPtrV13IO : public CPtrIO {
public:
    using CPtrIO::CPtrIO;
    ~CPtrV13IO() override;

    void OnReceiveData(const CStringEx& reply) override;

protected:
    virtual bool CountsAsSettingReply(BYTE second) const { return second == '8' || second == '9'; }
};

class CPtrV13LinerFreeIO : public CPtrV13IO {
public:
    using CPtrV13IO::CPtrV13IO;
    ~CPtrV13LinerFreeIO() override;

protected:
    bool CountsAsSettingReply(BYTE second) const override
    {
        return CPtrV13IO::CountsAsSettingReply(second) || second == '[';
    }
};

}   // namespace posprinter
