// Model-family selection: which control class serves a device name. CReDovCtl::CreateControl walks
// the cascade (case-sensitive substrings, first step wins) to one family factory; the factory's
// CreateCtl compares the whole name, letter case ignored, with its list and builds the class the
// list names, or the family's default class. A class is built by the maker its family registers in
// ControlClasses.cpp; a class without a maker (its family is not part of this module) makes nothing.
#pragma once

#include "posprinter/KitNames.h"
#include "posprinter/devcore/CoreA.h"
#include "printerkit/parts/PtrBaseInterfaces.h"

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

namespace posprinter {

// Builds one control class for a device name; the caller owns the result (null: out of memory).
using ControlMaker = CPtrBaseCtl* (*)(CSoBase* service, ::CSoProperty* property, ::COposEvent* events,
                                      const std::u16string& deviceName);

// One control class of a family and the device names that get it.
struct FamilyClass {
    const char* className;
    std::initializer_list<const char16_t*> deviceNames;
};

// A family factory's list: its classes by device name, and the class for any other name.
struct FamilyList {
    const char* factoryName;
    std::span<const FamilyClass> classes;
    const char* defaultClass;
};

// The class a family gives a device name: the whole name compared ignoring letter case, else the
// family's default class.
const char* ClassForDeviceName(const FamilyList& family, std::u16string_view deviceName);

// The maker for a control class: a test's override, else the maker of the built family, else null.
ControlMaker MakerForClass(std::string_view className);

// Replaces the maker of one control class in this module (a test build's control in place of a
// family's); a null maker removes the override. False for a name no family list holds.
bool OverrideControlClass(std::string_view className, ControlMaker maker);

// The families' device-preparation creators the module registers with the device core's factory.
std::span<const devcore::PreparationCreator> DevicePreparationCreators();

// Every class name the family lists hold, defaults included.
bool IsKnownControlClass(std::string_view className);

// A family factory. It holds nothing and is never made; CreateCtl builds the class its list gives.
template <const FamilyList& Family> class CPtrFamilyApp {
public:
    CPtrFamilyApp() = delete;
    static CPtrBaseCtl* CreateCtl(CSoBase* service, ::CSoProperty* property, ::COposEvent* events,
                                  const std::u16string& deviceName)
    {
        const ControlMaker make = MakerForClass(ClassForDeviceName(Family, deviceName));
        return make ? make(service, property, events, deviceName) : nullptr;
    }
};

extern const FamilyList kY3kFamily, kY8k5Family, kY8k4Family, kY8kFamily, kG9444Family, kV13LinerFreeFamily,
    kV13Family, kPocket1Family, kF47Family, kF25IIFamily, kF17Family, kC47Family, kC49Family, kC472Family,
    kC362Family, kC25BaseFamily, kC382Family, kC38Family, kC46Family, kC465Family, kC13KPFamily, kC132Family,
    kC13Family, kN613IIFamily, kN613Family, kN576Family, kKX362Family;

using CPtrY3kApp = CPtrFamilyApp<kY3kFamily>;
using CPtrY8k5App = CPtrFamilyApp<kY8k5Family>;
using CPtrY8k4App = CPtrFamilyApp<kY8k4Family>;
using CPtrY8kApp = CPtrFamilyApp<kY8kFamily>;
using CPtrG9444App = CPtrFamilyApp<kG9444Family>;
using CPtrV13LinerFreeApp = CPtrFamilyApp<kV13LinerFreeFamily>;
using CPtrV13App = CPtrFamilyApp<kV13Family>;
using CPtrPocket1App = CPtrFamilyApp<kPocket1Family>;
using CPtrF47App = CPtrFamilyApp<kF47Family>;
using CPtrF25IIApp = CPtrFamilyApp<kF25IIFamily>;
using CPtrF17App = CPtrFamilyApp<kF17Family>;
using CPtrC47App = CPtrFamilyApp<kC47Family>;
using CPtrC49App = CPtrFamilyApp<kC49Family>;
using CPtrC472App = CPtrFamilyApp<kC472Family>;
using CPtrC362App = CPtrFamilyApp<kC362Family>;
using CPtrC25BaseApp = CPtrFamilyApp<kC25BaseFamily>;
using CPtrC382App = CPtrFamilyApp<kC382Family>;
using CPtrC38App = CPtrFamilyApp<kC38Family>;
using CPtrC46App = CPtrFamilyApp<kC46Family>;
using CPtrC465App = CPtrFamilyApp<kC465Family>;
using CPtrC13KPApp = CPtrFamilyApp<kC13KPFamily>;
using CPtrC132App = CPtrFamilyApp<kC132Family>;
using CPtrC13App = CPtrFamilyApp<kC13Family>;
using CPtrN613IIApp = CPtrFamilyApp<kN613IIFamily>;
using CPtrN613App = CPtrFamilyApp<kN613Family>;
using CPtrN576App = CPtrFamilyApp<kN576Family>;
using CPtrKX362App = CPtrFamilyApp<kKX362Family>;

// One step of the cascade: any of its test strings in the device name selects its factory.
struct CascadeStep {
    std::initializer_list<const char16_t*> tests;
    ControlMaker createCtl;
    const FamilyList* family;
};

// The 32 steps in the order they are tried.
std::span<const CascadeStep> ControlCascade();

// The first step whose test string occurs in the device name (letter case significant), null
// when none does.
const CascadeStep* SelectFamily(std::u16string_view deviceName);

}   // namespace posprinter
