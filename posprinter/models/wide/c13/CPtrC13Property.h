// The property classes of the wide families C13, C132 and C13KP. Each sets the families' device
// values itself (model 46, the multi-byte command form, the firmware level of 0x1000A) over its
// receipt station and keeps the barcode width mode (0x10011) in a member of its own: the device
// preparation reads it from memory switch 8, the controls and the C13KP barcode builder choose the
// module widths by it. The C13 and C13KP classes also keep the firmware threshold below which the
// width mode does not apply (CheckVersionLevel).
//
// Every accessor runs under the store's lock (a recursive one, so the common accessor takes it
// again).
#pragma once

#include "posprinter/KitNames.h"
#include "posprinter/models/shared/C46xGb18030Flag.h"
#include "posprinter/models/shared/CPtrCompactProperty.h"
#include "posprinter/models/wide/common/WideIds.h"

namespace posprinter {

// The width-mode member and the version threshold over a property base.
template <class Base> class WideWidthMode : public Base {
public:
    using Base::Base;
    LONG GetPropertyNumber(LONG id, LONG station, LONG internal) override
    {
        std::lock_guard guard(this->Lock());
        return id == wideid::BarcodeWidthMode ? m_widthMode : Base::GetPropertyNumber(id, station, internal);
    }
    void SetPropertyNumber(LONG id, LONG value, LONG station, LONG internal) override
    {
        std::lock_guard guard(this->Lock());
        if (id == wideid::BarcodeWidthMode)
            m_widthMode = value;
        else
            Base::SetPropertyNumber(id, value, station, internal);
    }
    // kind 1: the ROM version number reaches the threshold; any other kind: value >= 0.
    virtual bool CheckVersionLevel(LONG kind, LONG value) const
    {
        return kind == 1 ? value >= m_versionThreshold : value >= 0;
    }
    LONG VersionThreshold() const { return m_versionThreshold; }

protected:
    LONG m_versionThreshold = 0;

private:
    LONG m_widthMode = 0;
};

class CPtrC13Property : public WideWidthMode<CPtrCompactProperty> {
public:
    explicit CPtrC13Property(CSoProperty* base) : WideWidthMode(base) {}
    ~CPtrC13Property() override;
    LONG InitProperties(const std::u16string& deviceName) override;

    static constexpr LONG kModelId = 46;

protected:
    const char16_t* Description() const override;
    LONG LowestVersion() const override { return 1014001; }
    // The plain slip and journal stations where none is in place, then the three stations' values;
    // 0 when a station cannot be made.
    LONG FinishStations(const std::u16string& deviceName);
};

class CPtrC13MltProperty : public CPtrC13Property {
public:
    explicit CPtrC13MltProperty(CSoProperty* base) : CPtrC13Property(base) {}
    ~CPtrC13MltProperty() override;
    LONG InitProperties(const std::u16string& deviceName) override;
};

class CPtrC132Property : public CPtrC13Property {
public:
    explicit CPtrC132Property(CSoProperty* base) : CPtrC13Property(base) {}
    ~CPtrC132Property() override;
    LONG InitProperties(const std::u16string& deviceName) override;

protected:
    const char16_t* Description() const override;
};

// The multilingual C132: the GB18030 flag of its own, the multilingual font name for any station
// index, the single-byte multilingual and Thai lists with the Thai line geometry.
class CPtrC132MltProperty : public C46xGb18030Flag<CPtrC132Property> {
public:
    explicit CPtrC132MltProperty(CSoProperty* base);
    ~CPtrC132MltProperty() override;
    LONG InitProperties(const std::u16string& deviceName) override;
    void SetPropertyString(LONG id, const std::u16string& value, LONG station, LONG internal) override;

protected:
    bool AnswersFontName() const override { return true; }
};

// The C13 values with its own receipt station, ServiceObjectVersion at least 1013001 and the
// common description; CapMapCharacterSet stays as the common store has it. The multilingual C13KP
// uses it too.
class CPtrC13KPProperty : public CPtrC13Property {
public:
    explicit CPtrC13KPProperty(CSoProperty* base) : CPtrC13Property(base) {}
    ~CPtrC13KPProperty() override;
    LONG InitProperties(const std::u16string& deviceName) override;

protected:
    const char16_t* Description() const override { return nullptr; }
    LONG LowestVersion() const override { return 1013001; }
};

}   // namespace posprinter
