/*
 * Builds the family's part set, checks the printer's settings, applies the default receipt font
 * and sends mark feeds. InitClass has to run first, because it creates the factory and the
 * property object that the later steps read and write. The settings check and the verification put
 * their results into properties, and MarkFeed takes its capability, async mode and idle state from
 * there. The leaf classes differ only in the part set that Parts() returns.
 */
#include "posprinter/models/mobile/f47/CPtrF47Ctl.h"

#include "platform/opos/OposConstants.h"
#include "posprinter/devcore/CoreA.h"
#include "posprinter/models/mobile/common/MobileLayout.h"
#include "posprinter/models/mobile/f47/CPtrF47InstanceFactory.h"
#include "posprinter/models/mobile/f47/CPtrF47Options.h"
#include "posprinter/models/mobile/f47/CPtrF47Parts.h"
#include "posprinter/models/mobile/f47/CPtrF47PreparationParts.h"
#include "posprinter/models/mobile/f47/CPtrF47Property.h"
#include "posprinter/models/mobile/f47/CPtrF47Rcmd.h"
#include "posprinter/models/mobile/f47/F47Ids.h"
#include "posshared/Refusal.h"
#include "printerkit/parts/CPtrMisc.h"
#include "printerkit/parts/PtrCommandIds.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/StationIds.h"

#include <new>
#include <string>
#include <vector>

namespace posprinter {

namespace {

using namespace plat::opos;

constexpr LONG kPrintWidth = 384;
constexpr LONG kOptionDefaultRecFontIndex = 1038;
// The same record goes with the bytes on all three routes of MarkFeed: transaction, async queue
// and direct output.
constexpr PTR_DATA_INFO kMarkFeedRecord{0, -2, 1, f17id::MarkFeedBit | 0x6, -1, 0, 0x321, 0};

using posshared::fail;

}   // namespace

LONG f47::ValidatePaperLayout(const PaperLayoutInfo* layout)
{
    return mobile::ValidateReceiptPaperLayout(layout, mobile::kF47ReceiptLayoutRules, false);
}

CPtrF47Ctl::~CPtrF47Ctl() = default;
CPtrF47AnkCtl::~CPtrF47AnkCtl() = default;
CPtrF47MltCtl::~CPtrF47MltCtl() = default;

CPtrBaseInstanceFactory* CPtrF47Ctl::CreateInstanceFactory()
{
    // Parts() is virtual, so the leaf class decides which property class the factory will create.
    // The result is null when memory runs out.
    return new (std::nothrow) CPtrF47InstanceFactory(Parts());
}

LONG CPtrF47Ctl::InitClass(const std::u16string& deviceKey, LONG* ext)
{
    // Both members are created only when still null, so a repeated call keeps the existing objects
    // and does not read the registry settings again.
    if (!m_factory) m_factory = CreateInstanceFactory();
    if (!m_factory) return OPOS_E_ILLEGAL;
    if (!m_property) {
        if (!(m_property = m_factory->CreateProperty(m_propertyTemplate))) return OPOS_E_ILLEGAL;
        m_property->SetUnicodeFunction(m_unicodeMode);
        m_property->ReadRegistrySettings(deviceKey);
    }
    return CPtrF17Ctl::InitClass(deviceKey, ext);
}

LONG CPtrF47Ctl::CheckDeviceSettings(LONG* ext)
{
    *ext = 0;
    LONG on = 0, changed = 0;
    LONG r = CheckMemorySwitch(&on, ext);
    if (r != OPOS_SUCCESS) return r;
    if (on == 0) {
        if ((r = WriteMemorySwitch(ext)) != OPOS_SUCCESS) return r;
        // The reads below use *ext again, so the write's result is kept aside. Any nonzero value,
        // say 3, is reported as 1 at the end.
        changed = *ext;
    }
    // The user setting is read; the family has no paper-index step.
    LONG setting = -1;
    if ((r = ReadPaperWidth(&setting, ext)) != OPOS_SUCCESS) return r;
    LONG value = 0, valueExt = 0;
    // The extended code of this read goes to its own variable and reaches the caller only on
    // failure.
    if ((r = ReadCustomValue7(&value, &valueExt)) != OPOS_SUCCESS) {
        *ext = valueExt;
        return r;
    }
    ApplyCustomValue();
    *ext = changed != 0 ? 1 : 0;
    return OPOS_SUCCESS;
}

LONG CPtrF47Ctl::VerifyDevice(LONG* model, LONG* ext)
{
    if (!Multilingual()) return CPtrCommonCtl::VerifyDevice(model, ext);
    // The F17 multilingual verification without its autocutter step: the cut capabilities stay.
    const LONG papercut = Property(stid::CapRecPapercut, 0), cutForm = Property(stid::Cutter, 0);
    const LONG r = VerifyMultilingual(model, ext);
    // Both values go back before r is returned, so a failed verification leaves them as they were
    // too.
    SetProperty(stid::CapRecPapercut, papercut, 0);
    SetProperty(stid::Cutter, cutForm, 0);
    return r;
}

// Calls the common class by name, which bypasses the F17 level in between.
void CPtrF47Ctl::InitDefaultOptions() { CPtrCommonCtl::InitDefaultOptions(); }

void CPtrF47Ctl::ApplyDefaultRecLineChars()
{
    LONG index = Option(kOptionDefaultRecFontIndex);
    if (index == -1 || !m_property) return;
    const std::u16string text = m_property->GetPropertyString(stid::RecLineCharsList, 0, 1);
    std::vector<LONG> list;
    // A field that does not parse is dropped, so the entries after it move down one position.
    for (const std::string& field : mobile::SplitFields(std::string(text.begin(), text.end()), ','))
        if (LONG n = 0; mobile::ParseWholeDecimal(field, &n)) list.push_back(n);
    // A font index names an entry of the list: from the entry count on it is 0.
    if (index < 0 || index >= static_cast<LONG>(list.size())) index = 0;
    SetProperty(stid::FontIndex, index, 0);
    // The list position comes from the magnitude of FontKind, not from index. With the list 32,42
    // and option 5, index becomes 0; if FontKind then reads -1, at is 1 and LineChars becomes 42.
    // A position past the end, as with an empty list, leaves LineChars alone.
    const auto at = static_cast<size_t>(std::labs(Property(stid::FontKind, 0)));
    if (at < list.size()) SetProperty(stid::LineChars, list[at], 0);
    SetProperty(stid::LineHeight, Property(stid::FontCellHeight, 0), 0);
}

LONG CPtrF47Ctl::MarkFeed(LONG type, LONG* ext)
{
    *ext = 0;
    if (type != 1 && type != 2 && type != 4 && type != 8) return fail(ext, OPOS_E_ILLEGAL, badArgument(1));
    // The type is a single bit tested against the capability mask: with a capability of 6, type 4
    // passes and type 1 is refused.
    if ((Property(stid::CapRecMarkFeed, 0) & type) == 0)
        return fail(ext, OPOS_E_ILLEGAL, OPOS_EX_NO_CAPABILITY);
    if (!m_io || !m_rcmd) return OPOS_E_ILLEGAL;
    const CStringEx bytes = m_rcmd->GetCommand(cmd::MarkFeed, 0, type);
    // An open transaction is tested before AsyncMode, so its feeds are collected in order with the
    // rest even when AsyncMode is on.
    if (m_transaction[0] && m_transaction[0]->IsInTransaction()) {
        m_transaction[0]->AddData(bytes, kMarkFeedRecord);
        return OPOS_SUCCESS;
    }
    if (Property(pid::AsyncMode)) {
        if (m_async) m_async->AddJob(bytes, kMarkFeedRecord);
        return OPOS_SUCCESS;
    }
    // Only the direct route needs an idle printer; the collected and queued routes have returned
    // by now.
    if (Property(PIDX_State) != OPOS_S_IDLE) return fail(ext, OPOS_E_BUSY, 0);
    return m_io->OutputCommand(bytes, kMarkFeedRecord, ext);
}

LONG CPtrF47Ctl::ValidatePaperLayout(const PaperLayoutInfo* layout) { return f47::ValidatePaperLayout(layout); }

LONG CPtrF47Ctl::GetPrintWidthForPaper(LONG layoutType, LONG)
{
    return mobile::GetPrintWidthDots(layoutType, kPrintWidth);
}

void CPtrF47Ctl::OnPaperLayoutSet(const PaperLayoutRef& layout)
{
    // A null layout keeps the previous paper kind, but the F17 handling below still runs.
    if (layout) SetProperty(f47id::PaperType, layout->layoutType, 0);
    CPtrF17Ctl::OnPaperLayoutSet(layout);
}

}   // namespace posprinter
