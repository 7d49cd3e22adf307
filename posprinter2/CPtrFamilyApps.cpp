// The selection rows and the family creators as the selection walks them.
#include "posprinter2/CPtrFamilyApps.h"

#include "posprinter2/models/standard/c466/CPtrC466App.h"
#include "posprinter2/models/standard/c467multifont/CPtrC467MultiFontApp.h"
#include "posprinter2/models/mobile/f172/CPtrF172App.h"
#include "posprinter2/models/mobile/f172/CPtrF172MultiFontApp.h"
#include "posprinter2/models/mobile/f472/CPtrF472App.h"
#include "posprinter2/models/mobile/f472/CPtrF472MultiFontApp.h"
#include "posprinter2/models/mobile/v362/CPtrV362App.h"
#include "posprinter2/models/compact/pocket1/CPtrPocket1App.h"
#include "posprinter2/models/compact/pocket2/CPtrPocket2App.h"
#include "posprinter2/models/compact/pocket3/CPtrPocket3App.h"
#include "posprinter2/models/compact/pocketmultifont/CPtrPocketMultiFontApp.h"

#include "posshared/MakerOverrides.h"
#include "printerkit/parts/FamilyLookup.h"

#include <algorithm>

namespace posprinter2 {

namespace {

// The makers tests put in the creators' places.
posshared::MakerOverrides<ControlMaker>& overrides()
{
    static posshared::MakerOverrides<ControlMaker> o;
    return o;
}

ControlMaker overrideFor(std::string_view name) { return overrides().Find(name); }

// The first leaf that lists the whole model name, else the family's default leaf.
ControlMaker leafFor(const FamilyCreator& creator, std::string_view modelName)
{
    const FamilyLeaf* leaf = printerkit::EntryListingName(creator.leaves, &FamilyLeaf::modelNames, modelName);
    return leaf ? leaf->make : creator.defaultLeaf;
}

}   // namespace

// The families of this service bring their leaves with them.
const FamilyCreator kC467MultiFontFamily{"CPtrC467MultiFontApp", kC467MultiFontLeaves, &MakeC467MultiFontCtl};
const FamilyCreator kC466Family{"CPtrC466App", kC466Leaves, &MakeC466Ctl};
const FamilyCreator kPocketMultiFontFamily{"CPtrPocketMultiFontApp", kPocketMultiFontLeaves, &MakePocketMultiFontCtl};
const FamilyCreator kPocket3Family{"CPtrPocket3App", kPocket3Leaves, &MakePocket3Ctl};
const FamilyCreator kPocket1Family{"CPtrPocket1App", kPocket1Leaves, &MakePocket1Ctl};
const FamilyCreator kPocket2Family{"CPtrPocket2App", kPocket2Leaves, &MakePocket2Ctl};
const FamilyCreator kV362Family{"CPtrV362App", kV362Leaves, &MakeV362Ctl};
const FamilyCreator kF472MultiFontFamily{"CPtrF472MultiFontApp", kF472MultiFontLeaves, &MakeF472MultiFontCtl};
const FamilyCreator kF472Family{"CPtrF472App", kF472Leaves, &MakeF472Ctl};
const FamilyCreator kF172MultiFontFamily{"CPtrF172MultiFontApp", kF172MultiFontLeaves, &MakeF172MultiFontCtl};
const FamilyCreator kF172Family{"CPtrF172App", kF172Leaves, &MakeF172Ctl};

namespace {

const FamilyCreator* const kCreators[] = {
    &kC467MultiFontFamily, &kC466Family,  &kPocketMultiFontFamily, &kPocket3Family,
    &kPocket1Family,       &kPocket2Family, &kV362Family,          &kF472MultiFontFamily,
    &kF472Family,          &kF172MultiFontFamily, &kF172Family,
};

// The longer names come first: every "_MltFont" name before its plain name, "QV-q64III" and
// "QV-q64II_MltFont" before "QV-q64", "QV-q72II_MltFont" before "QV-q72".
const SelectionRow kSelection[] = {
    {{"QV-C46VII_MltFont"}, &kC467MultiFontFamily},
    {{"QV-C46VI"}, &kC466Family},
    {{"QV-q64III_MltFont", "QV-q98_MltFont"}, &kPocketMultiFontFamily},
    {{"QV-q64III", "QV-q98"}, &kPocket3Family},
    {{"QV-q64II_MltFont"}, &kPocketMultiFontFamily},
    {{"QV-q64"}, &kPocket1Family},
    {{"QV-q72_MltFont", "QV-q72II_MltFont"}, &kPocketMultiFontFamily},
    {{"QV-q72"}, &kPocket2Family},
    {{"JQ-q64"}, &kPocketMultiFontFamily},
    {{"QV-V362"}, &kV362Family},
    {{"QV-F47II_MltFont"}, &kF472MultiFontFamily},
    {{"QV-F47II"}, &kF472Family},
    {{"QV-F17II_MltFont"}, &kF172MultiFontFamily},
    {{"QV-F17II"}, &kF172Family},
};

}   // namespace

std::span<const FamilyCreator* const> FamilyCreators() { return kCreators; }
std::span<const SelectionRow> FamilySelection() { return kSelection; }

const FamilyCreator* SelectFamily(std::string_view modelName)
{
    const SelectionRow* row = printerkit::FirstRowContaining<SelectionRow>(kSelection, &SelectionRow::texts, modelName);
    return row ? row->creator : nullptr;
}

CPtrBaseCtl* CreateCtl(const FamilyCreator& creator, CSoBase* owner, CCommonProperty* property,
                       COposEvent* events, const std::string& modelName, LONG otherModel)
{
    ControlMaker make = overrideFor(creator.name);
    if (!make) make = leafFor(creator, modelName);
    return make ? make(owner, property, events, modelName, otherModel) : nullptr;
}

bool OverrideFamilyCreator(std::string_view creatorName, ControlMaker maker)
{
    const bool known = std::any_of(std::begin(kCreators), std::end(kCreators),
                                   [&](const FamilyCreator* c) { return creatorName == c->name; });
    if (!known) return false;
    overrides().Set(creatorName, maker);
    return true;
}

}   // namespace posprinter2
