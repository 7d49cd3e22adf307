// The legacy service's model-family selection: a cascade of device-name tests (case-sensitive
// substrings, tried in order; the first hit wins) naming one of eight family creators. A creator
// makes the family's control, or answers null for a family this module does not build yet.
#pragma once

#include "posprinterlegacy/devcore/CoreL.h"
#include "platform/base/Types.h"

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

namespace posprinterlegacy {

class CPtrCommonCtl;

using FamilyCreator = CPtrCommonCtl* (*)(CSoBase* service, CCommonProperty* property, COposEvent* events,
                                         const std::string& deviceName, LONG modelIndex);

struct CascadeStep {
    std::span<const std::string_view> texts;   // any of them in the device name
    std::string_view creator;                  // the family creator's name
};

// The steps in their order: the ten designations, with "QV-Y4333" (the hybrid family's third
// model) right after "QV-Y4111II" in the hybrid step, so that its names reach their creator.
std::span<const CascadeStep> FamilyCascade();

// The creator's name for the device name; empty when no step matches.
std::string_view SelectFamilyCreator(std::string_view deviceName);

// Runs the named creator (its override when one is set); null for an unknown name.
CPtrCommonCtl* CreateFamilyControl(std::string_view creator, CSoBase* service, CCommonProperty* property,
                                   COposEvent* events, const std::string& deviceName, LONG modelIndex);

// The index of the first group that holds the device name, letter case ignored; -1 for none.
// A family creator's table of exact names: each group the names of one control class.
int MatchFamilyName(std::string_view deviceName,
                    std::initializer_list<std::initializer_list<std::string_view>> groups);

// Replaces the creator of that name (tests, and the test build of the module); a null maker
// restores the family's own. False for a name that is none of the eight.
bool OverrideFamilyCreator(std::string_view creator, FamilyCreator maker);

}   // namespace posprinterlegacy
