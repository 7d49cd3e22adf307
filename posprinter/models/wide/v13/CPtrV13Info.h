// The information part of the label family and its liner-free sister: the common identity reads
// and, for the peeler model (model id 77), the type information GS I 0x21, whose reply tells
// whether the printer feeds labels to the peeler (property 0x10012).
#pragma once

#include "posprinter/KitNames.h"
#include "printerkit/parts/CPtrCommonInfo.h"

namespace posprinter {

class CPtrV13Info : public CPtrCommonInfo {
public:
    using CPtrCommonInfo::CPtrCommonInfo;
    ~CPtrV13Info() override;

    LONG ReadPrinterInfo(LONG* ext) override;
    // Only when the printer is asked for its identity (0x10000 not 0); the reply is an '=' reply.
    virtual LONG ReadTypeInfo(LONG* ext);
};

using CPtrV13LinerFreeInfo = CPtrV13Info;

}   // namespace posprinter
