// The printer information of the second printer service: the kit's information queries (ESC = 1,
// then GS I n; the keyed texts by DLE DC4 function 18) with this service's command ids, kept under
// this service's numbers: 1 model ID, 2 and 3 bits 0 and 1 of the type ID, 4 firmware ID, 13 the
// type ID; texts 6 firmware version, 7 maker name, 8 device name, 9 serial number, 10 multilingual
// font; text 12 the keyed text "00". Maker property 0x10000 decides what is read (0 nothing, 1 the
// numbers, 2 the texts as well). Every read ends its exchange, the keyed text's too. A reply
// shorter than the bytes a read takes, or with status bits, is 106/10007.
#pragma once

#include "printerkit/parts/CPtrCommonInfo.h"

#include <string>

namespace posprinter2 {

class CPtrCommonInfo : public printerkit::CPtrCommonInfo {
public:
    CPtrCommonInfo(printerkit::CPtrBaseProperty** propertyHolder, printerkit::CPtrCommonRcmd** rcmdHolder,
                   printerkit::CPtrIO* io);

    // The numbers and the five texts; on success they are valid.
    virtual LONG ReadInformation(LONG* ext);
    LONG ReadPrinterInfo(LONG* ext) override { return ReadInformation(ext); }
    // 106 before the information was read or while 0x10000 is 0 (text 12: before it was read).
    LONG GetInfoString(LONG id, std::string& text) override;
    LONG GetInfoNumber(LONG id, LONG* value) override;
    // Text 12; on success it is valid.
    virtual LONG ReadText12(LONG* ext);
    // Values from the device-information file (106 while 0x10000 is 0).
    virtual LONG SetInfoString(LONG id, const std::string& text);
    virtual LONG SetInfoNumber(LONG id, LONG value);
    virtual void MarkRead() { m_infoRead = 1; }

protected:
    LONG TextCount() const override { return 5; }
    // Device core B counts a text's size in UTF-16 characters.
    DWORD TextSize(const std::u16string& wide) const override { return static_cast<DWORD>(wide.size()); }
};

}   // namespace posprinter2
