// The property store as the parts read it: the common store (CPtrCommonProperty) implements it,
// and every part holds it through the control's holder (CPtrBaseProperty**), which may hold none
// before the device is opened. A device core reads the store through a face of its own, which the
// service binds to this one (StateBinding.h). Operation order as the store's.
#pragma once

#include "platform/base/Types.h"
#include "printerkit/KitExport.h"
#include "printerkit/devcore/PropertyAccess.h"

#include <string>

namespace printerkit {

// The four accessors by id, station and internal mark are PropertyAccess's.
class PRINTERKIT_EXPORT CPtrBaseProperty : public PropertyAccess {
public:
    ~CPtrBaseProperty() override;
    virtual LONG ReadRegistrySettings(const std::u16string& deviceName) = 0;
    virtual void ReplaceMultiByteCodePage(LONG codePage) = 0;
    virtual void RefreshStationValues() = 0;
    virtual LONG ReloadCustomValues(const std::u16string& deviceName) = 0;
    virtual std::u16string GetDeviceName() = 0;
    virtual LONG IsInternationalSetAvailable(LONG n) = 0;
    virtual LONG HasBarcodeStation() = 0;
    virtual LONG IsExtendedFontCharacterSet(LONG characterSet, LONG index) = 0;
    virtual LONG MapExtendedFontCharacterSet(LONG characterSet, LONG index) = 0;
    virtual LONG QueryStationExtendedFonts(LONG index) = 0;
    virtual LONG GetSoundPatternLength(LONG patternId) = 0;
    virtual void ApplyExtendedFontCharacterSet() = 0;
    virtual LONG RejectUnsupported(LONG ignored, LONG* extended) = 0;
    virtual void SetUnicodeFunction(LONG flag) = 0;
    virtual LONG GetUnicodeFunction() = 0;
    virtual LONG GetPortServiceInstalled() = 0;
};

}   // namespace printerkit
