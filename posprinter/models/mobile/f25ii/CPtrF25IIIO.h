// The F25II family's port part: the F17 reply sorting, except that the power notice ('#'), the
// mark-status ('8') and layout ('K') replies go to the common handling (the models have no layout,
// and an 8-byte '#' piece keeps the queued output). The label models' port part counts the '8'
// and 'K' replies a waiting request asked for, as the F17 label models do.
#pragma once

#include "posprinter/KitNames.h"
#include "posprinter/models/mobile/common/CPtrF17IO.h"

namespace posprinter {

class CPtrF25IIIO : public CPtrF17IO {
public:
    using CPtrF17IO::CPtrF17IO;
    ~CPtrF25IIIO() override;

    void OnReceiveData(const CStringEx& reply) override;

protected:
    // Whether the mark-status and layout replies are the family's to count.
    virtual bool CountsLayoutReplies() const { return false; }
};

class CPtrF25IILabelIO : public CPtrF25IIIO {
public:
    using CPtrF25IIIO::CPtrF25IIIO;
    ~CPtrF25IILabelIO() override;

protected:
    bool CountsLayoutReplies() const override { return true; }
};

}   // namespace posprinter
