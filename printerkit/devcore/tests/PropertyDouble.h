// A property store for tests: keeps every value as stored, by id and station index (any index
// other than 0, 1 and 2 is the device level).
#pragma once

#include "printerkit/devcore/CPtrBaseProperty.h"
#include "platform/opos/OposConstants.h"

#include <map>
#include <set>
#include <string>
#include <utility>

namespace printerkit::testing {

// Numbers and texts live in separate maps, so one id can hold both without either hiding the
// other. The last argument of the four accessors is ignored: a value written with internal 1 is
// read back with internal 0 as well.
class PropertyDouble : public CPtrBaseProperty {
public:
    LONG ReadRegistrySettings(const std::u16string&) override { return 0; }
    LONG GetPropertyNumber(LONG id, LONG station, LONG) override
    {
        // Looking up with find keeps a read from adding an entry. An id that was never set answers
        // 0, which a test cannot tell from a stored 0.
        auto it = m_numbers.find({id, level(station)});
        return it == m_numbers.end() ? 0 : it->second;
    }
    std::u16string GetPropertyString(LONG id, LONG station, LONG) override
    {
        auto it = m_strings.find({id, level(station)});
        return it == m_strings.end() ? std::u16string() : it->second;
    }
    void SetPropertyNumber(LONG id, LONG value, LONG station, LONG) override
    {
        m_numbers[{id, level(station)}] = value;
    }
    void SetPropertyString(LONG id, const std::u16string& value, LONG station, LONG) override
    {
        m_strings[{id, level(station)}] = value;
    }
    void ReplaceMultiByteCodePage(LONG) override {}
    void RefreshStationValues() override {}
    LONG ReloadCustomValues(const std::u16string&) override { return 0; }
    std::u16string GetDeviceName() override { return {}; }
    LONG IsInternationalSetAvailable(LONG n) override { return m_internationalSets.count(n) ? 1 : 0; }
    LONG HasBarcodeStation() override { return 0; }
    LONG IsExtendedFontCharacterSet(LONG, LONG) override { return 0; }
    LONG MapExtendedFontCharacterSet(LONG, LONG) override { return 0; }
    LONG QueryStationExtendedFonts(LONG) override { return 0; }
    LONG GetSoundPatternLength(LONG) override { return 0; }
    void ApplyExtendedFontCharacterSet() override {}
    // Refuses whatever it is asked, and writes through extended without a check, so the caller
    // must pass a valid pointer.
    LONG RejectUnsupported(LONG, LONG* extended) override
    {
        *extended = plat::opos::OPOS_EX_NOT_SUPPORTED;
        return plat::opos::OPOS_E_ILLEGAL;
    }
    void SetUnicodeFunction(LONG) override {}
    LONG GetUnicodeFunction() override { return 0; }
    LONG GetPortServiceInstalled() override { return 0; }

    // The international character sets the printer is said to have (none unless a test adds them).
    void AddInternationalSet(LONG n) { m_internationalSets.insert(n); }

private:
    // Folds the station into the map key, for writes and reads alike. Stations 0, 1 and 2 keep
    // their own values; -1 and 7 both become -1, so a value stored at station -1 is also found
    // when asked for at station 7.
    static LONG level(LONG station) { return station >= 0 && station <= 2 ? station : -1; }
    std::map<std::pair<LONG, LONG>, LONG> m_numbers;
    std::map<std::pair<LONG, LONG>, std::u16string> m_strings;
    std::set<LONG> m_internationalSets;
};

}   // namespace printerkit::testing
