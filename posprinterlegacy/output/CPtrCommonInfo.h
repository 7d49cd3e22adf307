// The legacy printer's identification: the kit's information queries (ESC = 1, then GS I n by
// this builder's list, command 99) kept as numbers 1 to 8 and texts 9 to 14. Maker value 0x10000
// decides what is asked: 0 nothing (the read succeeds, every number 0 and number 8 -1, the
// getters refuse), 1 the numbers, 2 the texts as well.
//
// The numbers: requests 0, 1 and 2 answer three bytes; the first is number 1, bits 0, 1, 2, 3 and
// 6 of the second numbers 2 to 6, the third number 7; a byte with bit 4 or 7 set is a status, not
// an answer (106/10007). Request 9 gives number 8 (its last byte). The texts: requests 3 to 8
// answer six NUL-ended responses, each behind its header byte. No answer within 5000 ms: 106 with
// 10007. Nothing of it goes to the device core's value store.
#pragma once

#include "posprinterlegacy/output/CPtrIO.h"
#include "printerkit/parts/CPtrCommonInfo.h"

#include <string>

namespace posprinterlegacy {

class CPtrCommonInfo : public printerkit::CPtrCommonInfo {
public:
    CPtrCommonInfo(printerkit::CPtrBaseProperty** propertyHolder, printerkit::CPtrCommonRcmd** rcmdHolder,
                   printerkit::CPtrIO* io)
        : printerkit::CPtrCommonInfo(propertyHolder, rcmdHolder, io, kPortCommandIds)
    {}

    // The numbers, number 8, then the texts; the first failure ends it, success marks it read.
    LONG ReadInfo(LONG* ext) { return ReadPrinterInfo(ext); }
    LONG QueryPrinterIds(LONG* ext) override;
    LONG QueryPrinterTexts(LONG* ext) override;
    // 106 unless 0x10000 is non-zero and the information was read; texts 9 to 14, any other
    // number leaves the text as it was.
    LONG GetInfoString(LONG type, std::string& text) override;

    // Whether the printer the information was read from is the model the device names: number 8
    // (where the model refuses it) must be 0 and number 1 the model id; otherwise 106 with 10003,
    // what the printer reported traced as the failure's reason. A number not answered passes.
    enum class NumberEight { Refused, Ignored };
    LONG CompareIdentity(LONG modelId, NumberEight numberEight, LONG* ext);

protected:
    // How many texts QueryPrinterTexts asks, from text 9 (requests 3 on); a model may ask fewer.
    virtual LONG TextRequests() const { return 6; }
    // Whether text 9 + index is asked; a model may leave some out (they stay empty).
    virtual bool AsksText(LONG) const { return true; }
    // Whether the texts are asked at all: with 0x10000 2; a model whose printer answers them at 1
    // too may ask them there.
    virtual bool AsksTexts() const { return RequestLevel() == 2; }
};

}   // namespace posprinterlegacy
