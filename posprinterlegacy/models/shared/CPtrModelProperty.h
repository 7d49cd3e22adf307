// The base of every model family's property store: the common store with the two answers all
// models share. ServiceObjectVersion (8) reads at least kLowestVersion; ServiceObjectDescription
// (1000004) is the models' fixed text. Both are read under the store's lock.
#pragma once

#include "posprinterlegacy/output/CPtrCommonProperty.h"

#include <string>

namespace posprinterlegacy {

class CPtrModelProperty : public CPtrCommonProperty {
public:
    enum : LONG { kLowestVersion = 1011001 };
    static constexpr char16_t kDescription[] =
        u"TALVO POS Printer OPOS Service Object, Copyright TALVO Corporation. All rights reserved.";

    using CPtrCommonProperty::CPtrCommonProperty;

    LONG GetPropertyNumber(LONG id, LONG station, LONG internal) override;
    std::u16string GetPropertyString(LONG id, LONG station, LONG internal) override;
    // 106 when the model's InitProperties could not make or fill its stations (the control's open
    // then fails), else the common answer.
    LONG ReadRegistrySettings(const std::u16string& deviceName) override;

protected:
    // A model's InitProperties marks its stations failed first and clears the mark at its end.
    void SetModelFailed(bool failed) { m_modelFailed = failed; }
    // The printer-wide values every model starts from: AsyncMode, ErrorStation and FlagWhenIdle
    // 0, MapMode, ErrorLevel and RotateSpecial 1, no concurrent stations, CapCoverSensor and
    // CapTransaction 1, CartridgeNotify 0.
    void SetSharedModelValues();

private:
    bool m_modelFailed = false;
};

}   // namespace posprinterlegacy
