/*
 * Makes the kit's bitmap parts with this service's ids and rules. Nothing here keeps the objects,
 * so the caller has to manage the raw pointers it receives. Null means either a missing argument
 * or a failed allocation.
 */
#include "posprinter2/graphics/BitmapParts.h"

#include "printerkit/parts/PartCreators.h"

#include <new>

namespace posprinter2 {

printerkit::CPtrBitmapCreator* MakeBitmapCreator(printerkit::CPtrBaseProperty** property,
                                                 printerkit::CPtrCommonRcmd** rcmd,
                                                 printerkit::CPtrBaseOptions* options)
{
    if (!printerkit::PartArgumentsGiven(property, rcmd, options)) return nullptr;
    // The nothrow form turns only a failed allocation into null; an exception from the constructor
    // would still reach the caller.
    return new (std::nothrow) printerkit::CPtrBitmapCreator(
        property, rcmd, options, printerkit::kServiceBBitmapIds, printerkit::kServiceBBitmapRules);
}

printerkit::CPtrNVInfo* MakeNVInfo(const std::u16string& deviceKey, printerkit::CPtrBaseProperty** property,
                                   printerkit::CPtrCommonRcmd** rcmd, printerkit::CPtrBaseOptions* options)
{
    // The device key is checked as well, since this part's records are kept under it.
    if (!printerkit::PartArgumentsGiven(deviceKey, property, rcmd, options)) return nullptr;
    return new (std::nothrow)
        printerkit::CPtrNVInfo(deviceKey, property, rcmd, options, kNviFormat, printerkit::kServiceBBitmapIds,
                               printerkit::kServiceBBitmapRules);
}

printerkit::CPtrRegisteredBmpList* MakeRegisteredBmpList()
{
    return new (std::nothrow) printerkit::CPtrRegisteredBmpList(1);
}

}   // namespace posprinter2
