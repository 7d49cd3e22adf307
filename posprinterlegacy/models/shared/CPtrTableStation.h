// A model's station filled from one table (printerkit/station/TableEdits.h: each model's table
// written as another's with some values changed), and a model store whose stations are such
// stations: InitProperties makes the stations the model names, then sets the model's own values.
// A table or a station that could not be stored fails the open (InitProperties 0,
// ReadRegistrySettings 106); nothing is thrown.
#pragma once

#include "posprinterlegacy/models/shared/CPtrModelProperty.h"
#include "posprinterlegacy/output/CPtrStCommonProperty.h"
#include "printerkit/station/TableEdits.h"

#include <array>
#include <memory>
#include <string>

namespace posprinterlegacy {

class CPtrTableStation : public CPtrStCommonProperty {
public:
    using Table = printerkit::tables::Table;
    using CPtrStCommonProperty::CPtrStCommonProperty;

    // The table's values and fonts; 0 when they could not be stored.
    LONG InitValues() override;
    bool ValuesStored() const { return m_stored; }

protected:
    virtual const Table& Values() const = 0;

private:
    bool m_stored = true;
};

class CPtrTableModelProperty : public CPtrModelProperty {
public:
    using CPtrModelProperty::CPtrModelProperty;

    // The stations (receipt, slip, journal: the model's own or the common one), then the model's
    // values; 1, or 0 when a station could not be made or stored (the open then fails).
    LONG InitProperties(const std::u16string& deviceName) override;

    // A model's printer-wide values beside the shared ones (SetSharedModelValues): the character
    // sets, CharacterSet, CapCharacterSet as the service keeps it (8548), CapConcurrentJrnRec, the
    // maker values 0x10000 to 0x1000F and the international sets (0x800000).
    struct ModelValues {
        const char16_t* characterSets;
        LONG characterSet;
        LONG capCharacterSet;
        LONG capConcurrentJrnRec;
        std::array<LONG, 16> maker;
        const char16_t* internationalSets;
    };

protected:
    // The values of a model: ErrorString, FontTypefaceList and the multi-language fonts (0x800001)
    // empty, the shared values, then the model's.
    void SetModelTable(const ModelValues& values);
    // CharacterSetList (with the lists the multi-language switch chooses from) and CharacterSet.
    void SetCharacterSets(const char16_t* list, LONG characterSet);
    // The model's station for an index; null keeps the common station (no such station).
    virtual std::unique_ptr<CPtrTableStation> MakeModelStation(LONG index) = 0;
    // The model's printer-wide values, after the stations.
    virtual void SetModelValues() = 0;
    std::unique_ptr<printerkit::CPtrStCommonProperty> MakeStation(LONG index) override;

private:
    bool m_stationFailed = false;
};

}   // namespace posprinterlegacy
