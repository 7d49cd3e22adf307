#include "posprinter/models/wide/v13/CPtrV13Options.h"

#include "platform/ui/Afx.h"
#include "posprinter/models/wide/v13/CPtrV13Pages.h"
#include "printerkit/station/StationIds.h"

namespace posprinter {

namespace {

constexpr LONG kOptionPaperIndex = 5, kOptionPaperWidth = 35, kOptionOldOption1 = 36, kOptionOldOption2 = 37,
               kOptionColumnMode = 38;
constexpr LONG kFreeWidth = 0x4;
constexpr LONG kReceipt = 0;
constexpr LONG kColumnModes = 5;
constexpr LONG kAbsent = -1;
constexpr char kPaperWidthName[] = "OptionPaperWidth";
constexpr char kColumnModeName[] = "OptionColumnMode";

}   // namespace

// ---- wide label

CPtrV13Options::CPtrV13Options(const std::u16string& deviceKey, CPtrBaseProperty** propertyHolder)
    : CPtrFamilyOptions(deviceKey, propertyHolder), m_paperWidth(ReadFamilyOption(kPaperWidthName, kAbsent))
{
    AddFamilyOption(kOptionPaperWidth, kPaperWidthName, m_paperWidth);
}

void CPtrV13Options::CreateSetupPages()
{
    CPtrOptions::CreateSetupPages();
    if (property(stid::Paper, kReceipt) & kFreeWidth)
        AppendSetupPage(SetupPageKind::V13Paper, std::make_unique<CPtrV13PaperPage>(PropertyHolder(), this));
}

// ---- liner-free

CPtrV13LinerFreeOptions::CPtrV13LinerFreeOptions(const std::u16string& deviceKey,
                                                 CPtrBaseProperty** propertyHolder)
    : CPtrFamilyOptions(deviceKey, propertyHolder), m_paperWidth(ReadFamilyOption(kPaperWidthName, kAbsent))
{
    AddFamilyOption(kOptionPaperWidth, kPaperWidthName, m_paperWidth);
    AddFamilyOption(kOptionColumnMode, kColumnModeName, m_columnMode);
    ReadColumnMode();
}

void CPtrV13LinerFreeOptions::ReadColumnMode()
{
    const LONG stored = ReadFamilyOption(kColumnModeName, kAbsent);
    if (stored != kAbsent) {
        m_columnMode = static_cast<ULONG>(stored) < static_cast<ULONG>(kColumnModes) ? stored : 0;
        return;
    }
    const LONG option1 = ReadFamilyOption("Option1", kAbsent);
    if (option1 == kAbsent) return;
    if (m_options[kOptionPaperIndex] == 1) {
        // An older key's paper index 1 reads as 2 (in memory; the key keeps its value), and its
        // Option2 1 chooses column mode 1.
        m_options[kOptionPaperIndex] = 2;
        if (ReadFamilyOption("Option2", kAbsent) == 1) m_columnMode = 1;
    } else if (option1 == 1) {
        m_columnMode = 4;
    }
}

LONG CPtrV13LinerFreeOptions::GetOptionName(LONG id, std::u16string& name)
{
    switch (id) {
    case kOptionOldOption1: name = u"Option1"; return 0;
    case kOptionOldOption2: name = u"Option2"; return 0;
    default: return CPtrFamilyOptions::GetOptionName(id, name);
    }
}

void CPtrV13LinerFreeOptions::CreateSetupPages()
{
    CPtrOptions::CreateSetupPages();
    RemoveSetupPage(SetupPageKind::Option);
    AppendSetupPage(SetupPageKind::V13LinerFreeOption, std::make_unique<CPtrV13LinerFreeOptionPage>(this));
    RemoveSetupPage(SetupPageKind::PaperWidth);
    AppendSetupPage(SetupPageKind::V13LinerFreePaperWidth,
                    std::make_unique<CPtrV13LinerFreePaperWidthPage>(PropertyHolder(), this));
    RemoveSetupPage(SetupPageKind::DefaultProperty);
}

}   // namespace posprinter
