// The label models' printer information: the common identification and, from a printer that
// identifies itself as the model the store expects, whether a peeler is fitted (GS I 0x21, bit 0
// of the fifth reply byte after "=!") and the paper layout the printer keeps (FS ( L 0x22 0x40:
// the kind digit and the paper width to the receipt's paper values). Only when every read
// succeeded is the information taken as read.
#pragma once

#include "posprinter/KitNames.h"
#include "printerkit/parts/CPtrCommonInfo.h"

namespace posprinter {

class CPtrF17LabelInfo : public CPtrCommonInfo {
public:
    using CPtrCommonInfo::CPtrCommonInfo;
    ~CPtrF17LabelInfo() override;

    LONG ReadPrinterInfo(LONG* ext) override;
    // 0x10011 from GS I 0x21 (nothing asked while 0x10000 is 0); 106 with 10007 unanswered.
    virtual LONG ReadPeelerPresence(LONG* ext);
    // The kind (0x80015, bit 0 of 0x80003) and paper width (0x8001A) of the printer's layout; 106
    // with 10007 unanswered or for a reply that is not a whole layout reply.
    virtual LONG ReadPaperLayout(LONG* ext);

    // The fields of a layout reply from its sixth byte to the byte before its last, split at 0x1F
    // (at most 7): false when a field holds a byte that is not a digit or passes 32 bits.
    static bool ReadLayoutFields(const CStringEx& reply, LONG (&fields)[7], int* count);
};

}   // namespace posprinter
