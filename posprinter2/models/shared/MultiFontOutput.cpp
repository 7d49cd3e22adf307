#include "posprinter2/models/shared/MultiFontOutput.h"

#include "platform/opos/OposConstants.h"
#include "posprinter2/output/PtrCommandIds.h"
#include "printerkit/devcore/CPtrBaseProperty.h"
#include "printerkit/parts/CPtrCommonRcmd.h"
#include "printerkit/parts/CPtrOptions.h"
#include "printerkit/station/StationIds.h"

#include <algorithm>
#include <string_view>

namespace stid = printerkit::stid;

namespace posprinter2 {

using namespace plat::opos;

using posshared::CStringEx;

namespace {

constexpr std::string_view kStrikeThroughEscapes[] = {"\x1B|stC", "\x1B|1stC", "\x1B|0stC", "\x1B|!stC"};

constexpr LONG kReceipt = 0, kDevice = -1;

struct FontPriority {
    LONG characterSet, first, second;
};
constexpr FontPriority kFontPriorities[] = {{932, 0, 4}, {936, 2, 4}, {949, 1, 4}, {950, 3, 4}};
constexpr FontPriority kOtherCharacterSets = {0, 4, 0};

void removeAll(CStringEx& data, std::string_view escape)
{
    const auto matches = [&](auto at) {
        return static_cast<size_t>(data.end() - at) >= escape.size() &&
            std::equal(escape.begin(), escape.end(), at, [](char e, BYTE b) { return static_cast<BYTE>(e) == b; });
    };
    auto out = data.begin();
    for (auto in = data.begin(); in != data.end();) {
        if (matches(in)) {
            in += static_cast<std::ptrdiff_t>(escape.size());
            continue;
        }
        *out++ = *in++;
    }
    data.erase(out, data.end());
}

}   // namespace

void RemoveStrikeThroughEscapes(CStringEx& data)
{
    if (data.empty()) return;
    for (std::string_view escape : kStrikeThroughEscapes) removeAll(data, escape);
}

CStringEx BuildFontPriorityCommands(printerkit::CPtrBaseProperty* store, printerkit::CPtrCommonRcmd* rcmd)
{
    if (!store || !rcmd) return {};
    const LONG characterSet = store->GetPropertyNumber(PIDXPtr_CharacterSet, kDevice, 1);
    const auto* row = std::find_if(std::begin(kFontPriorities), std::end(kFontPriorities),
                                   [&](const FontPriority& r) { return r.characterSet == characterSet; });
    const FontPriority& p = row != std::end(kFontPriorities) ? *row : kOtherCharacterSets;
    CStringEx out = rcmd->GetCommand(cmd::FontPriority, kReceipt, p.first, p.second);
    const CStringEx font =
        rcmd->GetCommand(cmd::Font, kReceipt, store->GetPropertyNumber(stid::FontIndex, kReceipt, 1));
    out.insert(out.end(), font.begin(), font.end());
    return out;
}

void ApplyDefaultCharacterSetOption(printerkit::CPtrOptions* options, printerkit::CPtrBaseProperty* store)
{
    constexpr LONG kOptionDefaultCharacterSet = 1039;
    LONG value = -1;
    if (options && options->GetOption(kOptionDefaultCharacterSet, &value) != plat::opos::OPOS_SUCCESS) value = -1;
    if (store) store->SetPropertyNumber(kOptionDefaultCharacterSet, value, kReceipt, 0);
}

}   // namespace posprinter2
