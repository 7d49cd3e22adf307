#include "posprinter2/setup/SetupDialogs.h"

#include "platform/ui/Afx.h"
#include "printerkit/setup/CPtrBitmapPage.h"
#include "printerkit/setup/CPtrCHInteractive.h"
#include "printerkit/setup/CPtrDefaultProperty.h"
#include "printerkit/setup/CPtrDefaultValuePage.h"

namespace posprinter2 {

using printerkit::SetupPageKind;
using printerkit::SetupStations;

std::unique_ptr<CPropertyPage> CreateReceiptSetupPage(SetupPageKind kind, const std::u16string& deviceKey,
                                                      printerkit::CPtrBaseProperty** propertyHolder,
                                                      printerkit::CPtrBaseOptions* options)
{
    constexpr SetupStations kReceipt = SetupStations::ReceiptOnly;
    switch (kind) {
    case SetupPageKind::Bitmap:
        return std::make_unique<printerkit::CPtrBitmapPage>(deviceKey, propertyHolder, options, kReceipt);
    case SetupPageKind::DefaultValue:
        return std::make_unique<printerkit::CPtrDefaultValuePage>(deviceKey, propertyHolder, options,
                                                                  kReceipt);
    case SetupPageKind::DefaultProperty:
        return std::make_unique<printerkit::CPtrDefaultProperty>(propertyHolder, options, kReceipt);
    default: return nullptr;
    }
}

LONG ShowCheckHealthDialog(printerkit::CPtrBaseProperty* property,
                           std::function<LONG(LONG stationIndex, LONG* ext)> check)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    printerkit::CPtrCHInteractive dialog(nullptr, SetupStations::ReceiptOnly);
    dialog.SetProperty(property);
    dialog.SetCheck(std::move(check));
    dialog.DoModal();
    return 0;
}

}   // namespace posprinter2
