// The device-preparation parts of the QV-Y8111V and QV-Y8111IV printers: what the device core's
// thread does with the printer while the device is shared. Over the second Y8k generation's parts:
// the settings check is the user-setting read alone (ReadSlipUserSetting: customize value 3, kept
// for the printer's other service objects), the identity check keeps the language number and sets
// the slip's reverse-side values 0x60 / 90, and the set-up string is the slip families' with GS ( H
// (command 112) and the slip setting (command 129).
#pragma once

#include "posprinter/models/slip/common/CPtrY8kDevicePreparationParts.h"

namespace posprinter {

class CPtrY8k5DevicePreparationParts : public CPtrY8k2DevicePreparationParts {
public:
    CPtrY8k5DevicePreparationParts() = default;
    ~CPtrY8k5DevicePreparationParts() override;

    // ReadUserSetting alone: no memory switch is read or written.
    LONG SetupDevice(LONG* ext) override;
    // ReadSlipUserSetting on the parts.
    LONG ReadUserSetting(LONG* value, LONG* ext) override;
    // SendSlipSetupSequence: the extended status enable by information 6000, 112 and 129.
    LONG InitializeDevice(LONG* ext) override;

protected:
    LONG ReverseSideValue() const override { return 90; }
    bool CodePageResetsLanguage() const override { return false; }
};

// The multilingual leaves' parts: the identity (numbers 8 and 1, the maker text) and the
// multi-byte code page by the font name (text 13): "CHINA GB2312" 936 with 0x80012 0,
// "CHINA GB18030" 936 with 0x80012 1, "TAIWAN BIG-5" 950, "THAI 3 PASS" 874, anything else 932;
// the language number 0x203EC 0. Neither the both-sides capability nor the slip's reverse-side
// values are touched. The result is the font name's read where CapCharacterSet is 11, else number
// 1's.
class CPtrY8k5MltDevicePreparationParts : public CPtrY8k5DevicePreparationParts {
public:
    CPtrY8k5MltDevicePreparationParts() = default;
    ~CPtrY8k5MltDevicePreparationParts() override;

    LONG VerifyDevice(LONG* ext) override;
};

using CPtrY8k4DevicePreparationParts = CPtrY8k5DevicePreparationParts;
using CPtrY8k4MltDevicePreparationParts = CPtrY8k5MltDevicePreparationParts;

}   // namespace posprinter
