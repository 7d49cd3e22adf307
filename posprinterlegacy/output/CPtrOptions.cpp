/*
 * Adapts the kit's options to this service. The kit's constructor runs first; this one then
 * overrides entry 23 and, under conditions, entries 29 to 31 of m_options. Reads go to the kit
 * after an id check, while writes change m_options directly and reach the device's registry key
 * only on request.
 */
#include "posprinterlegacy/output/CPtrOptions.h"

#include "platform/base/Strings.h"
#include "platform/opos/OposConstants.h"
#include "posshared/COposRegistry.h"
#include "posprinterlegacy/setup/LegacySetupPages.h"

namespace posprinterlegacy {

using namespace plat::opos;

namespace {

constexpr LONG kCode128Type = 23;

const printerkit::OptionTable kTable{{}, {}, true, true};

// Keeps ids within 0 to kNumbered - 1; a negative id must fail here, before SetOption casts it to
// an index.
bool numbered(LONG id) { return id >= 0 && id < printerkit::CPtrOptions::kNumbered; }

}   // namespace

const printerkit::OptionTable& ServiceOptionTable() { return kTable; }

CPtrOptions::CPtrOptions(const std::u16string& deviceKey, printerkit::CPtrBaseProperty** propertyHolder)
    : printerkit::CPtrOptions(deviceKey, propertyHolder, kTable)
{
    // The Code 128 code set is the key's own value only: no other value of the key stands in for it.
    m_options[kCode128Type] = -1;
    posshared::COposRegistry reg;
    const bool opened = reg.OpenKey("\\ServiceOPOS", plat::toUtf8(deviceKey).c_str(), 0) == posshared::kRegOk;
    DWORD v = 0;
    // Entry 23 stays -1 if the key does not open or lacks the value; a stored 2 makes it 2.
    if (opened && reg.QueryDword("OptionCode128Type", &v) == posshared::kRegOk)
        m_options[kCode128Type] = static_cast<LONG>(v);
    // A device that names a font size or paper layout kind with an empty text reports nothing.
    static constexpr struct {
        LONG option, kind, text, station;
        const char* name;
    } kReports[] = {{29, 0x40031, 0x400001, 0, "OptionRecFontSizeType"},
                    {30, 0x40031, 0x400001, 1, "OptionSlpFontSizeType"},
                    {31, 0x40032, 0x400002, 0, "OptionRecPaperLayoutType"}};
    // All three conditions must hold. With no OptionSlpFontSizeType, 0x40031 reading 3 at station
    // 1 and an empty 0x400001 text, option 30 becomes -1; a stored value, even 0, prevents that.
    for (const auto& r : kReports)
        if (!(opened && reg.QueryDword(r.name, &v) == posshared::kRegOk) && property(r.kind, r.station) != 0 &&
            propertyText(r.text, r.station).empty())
            m_options[static_cast<size_t>(r.option)] = -1;
}

LONG CPtrOptions::GetOption(LONG id, LONG* value)
{
    if (!numbered(id)) {
        // A refused id still yields 0, and value may be null here.
        if (value) *value = 0;
        return OPOS_E_ILLEGAL;
    }
    return printerkit::CPtrOptions::GetOption(id, value);
}

LONG CPtrOptions::GetOptionString(LONG id, std::u16string& text)
{
    if (id != 1000 && id != 1001) {
        text.clear();
        return OPOS_E_ILLEGAL;
    }
    return printerkit::CPtrOptions::GetOptionString(id, text);
}

LONG CPtrOptions::SetOption(LONG id, LONG value, LONG persist)
{
    if (!numbered(id)) return OPOS_E_ILLEGAL;
    // Memory changes before the registry is tried, so the new value stays in force even when
    // persisting returns OPOS_E_ILLEGAL.
    m_options[static_cast<size_t>(id)] = value;
    if (!persist) return OPOS_SUCCESS;
    std::u16string name;
    GetOptionName(id, name);
    posshared::COposRegistry reg;
    if (reg.OpenKey("\\ServiceOPOS", plat::toUtf8(m_deviceKey).c_str(), 1) != posshared::kRegOk ||
        reg.SetDword(plat::toUtf8(name).c_str(), static_cast<DWORD>(value)) != posshared::kRegOk)
        return OPOS_E_ILLEGAL;
    return OPOS_SUCCESS;
}

void CPtrOptions::CreateSetupPages()
{
    // The kit's pages must exist before one can be removed.
    printerkit::CPtrOptions::CreateSetupPages();
    RemoveSetupPage(printerkit::SetupPageKind::DefaultProperty);
}

std::unique_ptr<CPropertyPage> CPtrOptions::CreateSetupPage(printerkit::SetupPageKind kind)
{
    return posprinterlegacy::CreateSetupPage(kind, m_deviceKey, m_propertyHolder, this);
}

}   // namespace posprinterlegacy
