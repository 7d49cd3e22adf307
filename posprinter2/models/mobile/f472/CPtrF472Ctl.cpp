#include "posprinter2/models/mobile/f472/CPtrF472Ctl.h"

#include "platform/base/Strings.h"
#include "platform/opos/OposConstants.h"
#include "posprinter2/models/mobile/f472/CPtrF472InstanceFactory.h"
#include "printerkit/parts/CPtrMisc.h"
#include "printerkit/station/StationIds.h"

#include <algorithm>
#include <cstdlib>
#include <new>
#include <vector>

namespace stid = printerkit::stid;

namespace posprinter2 {

using namespace plat::opos;

namespace {

using plat::opos::OPOS_SUCCESS;

constexpr LONG kReceipt = 0;
constexpr LONG kOptionDefaultRecFontIndex = 1038;

std::vector<LONG> numbers(const std::u16string& list)
{
    const std::string text = plat::encode(CP_ACP, list);
    if (text.empty()) return {};
    const LONG capacity = printerkit::CPtrMisc::ParseNumberList(text.c_str(), 0, nullptr);
    std::vector<LONG> out(static_cast<size_t>(std::max<LONG>(capacity, 1)), 0);
    printerkit::CPtrMisc::ParseNumberList(text.c_str(), static_cast<LONG>(out.size()), out.data());
    out.resize(static_cast<size_t>(std::max<LONG>(capacity - 1, 0)));
    return out;
}

}   // namespace

void mobile::ApplyDefaultRecFontIndex(printerkit::CPtrOptions* options, CPtrBaseProperty* property)
{
    LONG font = -1;
    if (!options || !property || options->GetOption(kOptionDefaultRecFontIndex, &font) != OPOS_SUCCESS || font == -1)
        return;
    const std::vector<LONG> lineChars =
        numbers(property->GetPropertyString(PIDXPtr_RecLineCharsList, kReceipt, 0));
    if (font < 0 || static_cast<size_t>(font) >= lineChars.size()) font = 0;
    property->SetPropertyNumber(stid::FontIndex, font, kReceipt, 1);
    const LONG number = std::labs(property->GetPropertyNumber(stid::FontKind, kReceipt, 1));
    const LONG height = property->GetPropertyNumber(stid::FontCellHeight, kReceipt, 1);
    // A font numbered beyond the list leaves the characters per line as they are.
    if (static_cast<size_t>(number) < lineChars.size())
        property->SetPropertyNumber(PIDXPtr_RecLineChars, lineChars[static_cast<size_t>(number)], kReceipt,
                                    0);
    property->SetPropertyNumber(PIDXPtr_RecLineHeight, height, kReceipt, 0);
}

LONG CPtrF472Ctl::ReadMemorySwitch8(LONG* index, LONG*)
{
    // The printer is not asked, and the extended code (the restart's mark) stays as it is.
    *index = 0;
    return OPOS_SUCCESS;
}

LONG CPtrF472Ctl::ApplyDefaultOptions() { return CPtrCommonCtl::ApplyDefaultOptions(); }

void CPtrF472Ctl::ApplyDefaultRecLineChars() { mobile::ApplyDefaultRecFontIndex(m_options, m_property); }

CPtrBaseInstanceFactory* CPtrF472Ctl::CreateInstanceFactory() { return new (std::nothrow) CPtrF472InstanceFactory; }

void CPtrF472Ctl::ReleaseInstanceFactory(CPtrBaseInstanceFactory* factory) { delete factory; }

CPtrBaseInstanceFactory* CPtrF472AnkCtl::CreateInstanceFactory()
{
    return new (std::nothrow) CPtrF472AnkInstanceFactory;
}

CPtrBaseInstanceFactory* CPtrF472MltCtl::CreateInstanceFactory()
{
    return new (std::nothrow) CPtrF472MltInstanceFactory;
}

}   // namespace posprinter2
