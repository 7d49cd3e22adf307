// Model-family selection of the second printer service: CReDovCtl::CreateControl tries the rows of
// FamilySelection() in order (case-sensitive substrings of the model name, the first row wins) and
// hands the model name to that row's family creator. A creator builds the leaf its family lists for
// the whole model name (letter case ignored), else its family's default leaf; a family that brings
// no leaves makes nothing, and the open answers OPOS_E_NOSERVICE. Tests put a maker of their own in
// a creator's place (OverrideFamilyCreator).
#pragma once

#include "posprinter2/devcore/CoreB.h"
#include "posprinter2/ControlFace.h"

#include <initializer_list>
#include <new>
#include <span>
#include <string>
#include <string_view>

namespace posprinter2 {

// Builds one control for a model name; the caller owns the result (null: none, or no memory). The
// other-model value is handed on; the leaves of this module choose by the model name alone.
using ControlMaker = CPtrBaseCtl* (*)(CSoBase* owner, CCommonProperty* property, COposEvent* events,
                                      const std::string& modelName, LONG otherModel);

// The maker of one control class (null when it cannot be allocated).
template <class Control>
CPtrBaseCtl* MakeControl(CSoBase* owner, CCommonProperty* property, COposEvent* events, const std::string&, LONG)
{
    return new (std::nothrow) Control(owner, property, events);
}

// One leaf of a family and the whole model names that get it.
struct FamilyLeaf {
    std::initializer_list<const char*> modelNames;
    ControlMaker make;
};

// A family creator: its leaves, and the leaf for any other name of the family.
struct FamilyCreator {
    const char* name;
    std::span<const FamilyLeaf> leaves;
    ControlMaker defaultLeaf;
};

// The creator's control for a model name: a test's maker when one is set, else the leaf its list
// gives (null when the family brings none).
CPtrBaseCtl* CreateCtl(const FamilyCreator& creator, CSoBase* owner, CCommonProperty* property,
                       COposEvent* events, const std::string& modelName, LONG otherModel);

// Puts a maker in the named creator's place (null gives the creator back its list). False for a
// name that is no creator of the selection.
bool OverrideFamilyCreator(std::string_view creatorName, ControlMaker maker);

extern const FamilyCreator kC467MultiFontFamily, kC466Family, kPocketMultiFontFamily, kPocket3Family,
    kPocket1Family, kPocket2Family, kV362Family, kF472MultiFontFamily, kF472Family, kF172MultiFontFamily,
    kF172Family;

// A family's creator under the system's name (CPtrF172App::CreateCtl and so on).
template <const FamilyCreator& kFamily> struct FamilyApp {
    static CPtrBaseCtl* CreateCtl(CSoBase* owner, CCommonProperty* property, COposEvent* events,
                                  const std::string& modelName, LONG otherModel)
    {
        return posprinter2::CreateCtl(kFamily, owner, property, events, modelName, otherModel);
    }
};

// The eleven creators.
std::span<const FamilyCreator* const> FamilyCreators();

// One row of the selection: any of its texts in the model name chooses its creator.
struct SelectionRow {
    std::initializer_list<const char*> texts;
    const FamilyCreator* creator;
};

// The fourteen rows in the order they are tried.
std::span<const SelectionRow> FamilySelection();

// The creator of the first row one of whose texts occurs in the model name, null when none does.
const FamilyCreator* SelectFamily(std::string_view modelName);

}   // namespace posprinter2
