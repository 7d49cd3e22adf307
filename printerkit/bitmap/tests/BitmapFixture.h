// The QV-C47II receipt station's table behind the printable bitmaps' property holder, with single
// values replaced, and device options from a map.
#pragma once

#include "printerkit/devcore/CPtrBaseProperty.h"
#include "platform/opos/OposConstants.h"
#include "printerkit/parts/PtrBaseInterfaces.h"
#include "printerkit/station/tests/CompactReceipt.h"

#include <map>
#include <utility>

namespace printerkit::testing {

// The receipt station's values, with single values replaced; device-wide ids (station -1) come
// from the replacements only.
class StationValues : public CPtrBaseProperty {
public:
    // Members are built before a constructor body runs, so m_station already exists here although
    // it is declared last.
    StationValues() { m_station.Initialise(u""); }
    // Keyed by (id, station). Entries may be added or changed during a test, and the next lookup
    // sees them.
    std::map<std::pair<LONG, LONG>, LONG> set;

    LONG ReadRegistrySettings(const std::u16string&) override { return 0; }
    // A replacement wins over the table. Without one, station 0 reads the receipt table and any
    // other station, -1 included, reads 0. The third argument plays no part in the lookup.
    LONG GetPropertyNumber(LONG id, LONG station, LONG) override
    {
        if (auto it = set.find({id, station}); it != set.end()) return it->second;
        // Preset, so the result is defined even if the table leaves value unwritten.
        LONG value = 0;
        if (station == 0) m_station.GetPropertyNumber(id, &value, 1, 1);
        return value;
    }
    std::u16string GetPropertyString(LONG, LONG, LONG) override { return {}; }
    void SetPropertyNumber(LONG, LONG, LONG, LONG) override {}
    void SetPropertyString(LONG, const std::u16string&, LONG, LONG) override {}
    void ReplaceMultiByteCodePage(LONG) override {}
    void RefreshStationValues() override {}
    LONG ReloadCustomValues(const std::u16string&) override { return 0; }
    std::u16string GetDeviceName() override { return u"QV-C47II"; }
    LONG IsInternationalSetAvailable(LONG) override { return 0; }
    LONG HasBarcodeStation() override { return 0; }
    LONG IsExtendedFontCharacterSet(LONG, LONG) override { return 0; }
    LONG MapExtendedFontCharacterSet(LONG, LONG) override { return 0; }
    LONG QueryStationExtendedFonts(LONG) override { return 0; }
    LONG GetSoundPatternLength(LONG) override { return 0; }
    void ApplyExtendedFontCharacterSet() override {}
    // Gives a refusal with a cleared extended code, so extended must point to a valid LONG.
    LONG RejectUnsupported(LONG, LONG* extended) override
    {
        *extended = 0;
        return plat::opos::OPOS_E_ILLEGAL;
    }
    void SetUnicodeFunction(LONG) override {}
    LONG GetUnicodeFunction() override { return 0; }
    LONG GetPortServiceInstalled() override { return 0; }

private:
    printerkit::testing::CompactReceipt m_station{0};
};

class Options : public CPtrBaseOptions {
public:
    std::map<LONG, LONG> values;
    LONG GetOptionString(LONG, std::u16string&) override { return 0; }
    // The return is 0 whether or not the option is present. An absent id shows only as the value
    // -1, which means that a test cannot tell a stored -1 from a missing entry.
    LONG GetOption(LONG id, LONG* value) override
    {
        auto it = values.find(id);
        *value = it == values.end() ? -1 : it->second;
        return 0;
    }
    LONG SetOptionString(LONG, const std::u16string&, LONG) override { return 0; }
    LONG SetOption(LONG, LONG, LONG) override { return 0; }
    LONG GetOptionLabel(LONG, std::u16string&) override { return 0; }
    LONG ShowSetupDialog() override { return 0; }
};

}   // namespace printerkit::testing
