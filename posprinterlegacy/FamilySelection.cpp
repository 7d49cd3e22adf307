/*
 * Picks the printer control for a device name in two steps. SelectFamilyCreator turns the name
 * into a creator's name by walking a fixed cascade, and CreateFamilyControl looks that creator's
 * name up in a table of functions and calls the one found. OverrideFamilyCreator can replace a
 * function in that table at run time, so both table users take the same mutex. MatchFamilyName
 * stands apart from the table and compares whole names.
 */
#include "posprinterlegacy/FamilySelection.h"

#include "posprinterlegacy/models/standard/c943/CPtrC943Ctl.h"
#include "posprinterlegacy/models/slip/y4k2/CPtrY4k2Ctl.h"
#include "posprinterlegacy/models/inkjet/g9k/CPtrG9kCtl.h"
#include "posprinterlegacy/models/impact/n124/CPtrN124Ctl.h"
#include "posprinterlegacy/models/impact/n184/CPtrN184Ctl.h"
#include "posprinterlegacy/models/impact/n219/CPtrN219Ctl.h"
#include "posprinterlegacy/models/impact/n859/CPtrN859Ctl.h"
#include "posprinterlegacy/models/impact/slip814/CPtr814Ctl.h"

#include <array>
#include <cctype>
#include <mutex>

namespace posprinterlegacy {

namespace {

constexpr std::string_view kInkjet[] = {"QV-G9222", "QV-G9333", "QV-G9666", "QV-G9888"};
constexpr std::string_view kY4111[] = {"QV-Y4111II", "QV-Y4333"};
constexpr std::string_view kC943[] = {"QV-C943"};
constexpr std::string_view k814[] = {"QV-814"};
constexpr std::string_view kN748[] = {"QV-N748"};
constexpr std::string_view kN124[] = {"QV-N124"};
constexpr std::string_view kN859[] = {"ZJ-N859"};
constexpr std::string_view kN367[] = {"QV-N367"};
constexpr std::string_view kN219[] = {"QV-N219"};
constexpr std::string_view kN184[] = {"QV-N184"};

// Rows are tried from the top and the first hit wins, so a text contained in another row's text
// would have to stand below it. Two rows may share a creator, as kN748 and kN124 do.
constexpr CascadeStep kCascade[] = {
    {kInkjet, "CreateInkjetFamilyCtl"}, {kY4111, "CreateHybridFamilyCtl"}, {kC943, "CreateC943Ctl"},
    {k814, "CreateSlip814Ctl"},         {kN748, "CreateN124FamilyCtl"},    {kN124, "CreateN124FamilyCtl"},
    {kN859, "CreateN859Ctl"},           {kN367, "CreateHybridFamilyCtl"},  {kN219, "CreateN219Ctl"},
    {kN184, "CreateN184Ctl"},
};

// The families' own creators (null: a family this module does not build yet).
struct Creator {
    std::string_view name;
    FamilyCreator own;
    // Null means that own is used.
    FamilyCreator override;
};
std::array<Creator, 8>& creators()
{
    // Built on first use, so a static initialiser in another source file can register an override
    // before this file's own statics are set up. Callers hold creatorsLock() while they use the
    // reference.
    static std::array<Creator, 8> table{{
        {"CreateInkjetFamilyCtl", &CreateInkjetFamilyCtl, nullptr},
        {"CreateHybridFamilyCtl", &CreateHybridFamilyCtl, nullptr},
        {"CreateC943Ctl", &CreateC943Ctl, nullptr},
        {"CreateSlip814Ctl", &CreateSlip814Ctl, nullptr},
        {"CreateN124FamilyCtl", &CreateN124FamilyCtl, nullptr},
        {"CreateN859Ctl", &CreateN859Ctl, nullptr},
        {"CreateN219Ctl", &CreateN219Ctl, nullptr},
        {"CreateN184Ctl", &CreateN184Ctl, nullptr},
    }};
    return table;
}
std::mutex& creatorsLock()
{
    static std::mutex m;
    return m;
}

}   // namespace

std::span<const CascadeStep> FamilyCascade() { return kCascade; }

std::string_view SelectFamilyCreator(std::string_view deviceName)
{
    // The text may stand anywhere in the device name, but case counts: "QV-N219X" gives
    // "CreateN219Ctl", "qv-n219" gives an empty result.
    for (const CascadeStep& step : kCascade)
        for (std::string_view text : step.texts)
            if (deviceName.find(text) != std::string_view::npos) return step.creator;
    return {};
}

CPtrCommonCtl* CreateFamilyControl(std::string_view creator, CSoBase* service, CCommonProperty* property,
                                   COposEvent* events, const std::string& deviceName, LONG modelIndex)
{
    FamilyCreator maker = nullptr;
    {
        std::lock_guard guard(creatorsLock());
        for (const Creator& c : creators())
            if (c.name == creator) maker = c.override ? c.override : c.own;
    }
    // Called after the lock is released, since the mutex is not recursive and a maker that
    // registered an override would otherwise deadlock. An unknown creator name gives null.
    return maker ? maker(service, property, events, deviceName, modelIndex) : nullptr;
}

int MatchFamilyName(std::string_view deviceName,
                    std::initializer_list<std::initializer_list<std::string_view>> groups)
{
    const auto same = [](std::string_view a, std::string_view b) {
        if (a.size() != b.size()) return false;
        // The cast keeps toupper defined for bytes above 127 where char is signed.
        for (size_t i = 0; i < a.size(); ++i)
            if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
                return false;
        return true;
    };
    int index = 0;
    for (const auto& group : groups) {
        for (std::string_view name : group)
            if (same(deviceName, name)) return index;
        // Counts groups, not names: with {{"A", "B"}, {"C"}}, "b" gives 0 and "c" gives 1.
        ++index;
    }
    return -1;
}

bool OverrideFamilyCreator(std::string_view creator, FamilyCreator maker)
{
    std::lock_guard guard(creatorsLock());
    for (Creator& c : creators())
        if (c.name == creator) {
            // A null maker brings the family's own creator back.
            c.override = maker;
            return true;
        }
    return false;
}

}   // namespace posprinterlegacy
