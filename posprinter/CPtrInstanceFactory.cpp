#include "posprinter/CPtrInstanceFactory.h"

#include "posprinter/devcore/CoreA.h"
#include "printerkit/parts/PartCreators.h"

#include <new>

namespace posprinter {

using printerkit::MakePart;
using printerkit::PartArgumentsGiven;

CPtrBaseInstanceFactory::~CPtrBaseInstanceFactory() = default;

CShareInfoFactory* CPtrCommonInstanceFactory::CreateShareInfoFactory()
{
    return devcore::FactoryCalls::MakeShareInfoFactory();
}

CPtrBaseState* CPtrCommonInstanceFactory::CreateState(CPtrBaseProperty** property, ::COposEvent* events,
                                                      CPtrStateOwner* control)
{
    return PartArgumentsGiven(property, events, control) ? devcore::MakeState(property, events, control) : nullptr;
}

CPtrBitmapCreator* CPtrCommonInstanceFactory::CreateBitmapCreator(CPtrBaseProperty** property,
                                                                  CPtrCommonRcmd** rcmd, CPtrOptions* options)
{
    return MakePart<CPtrBitmapCreator>(property, rcmd, options);
}

CPtrNVInfo* CPtrCommonInstanceFactory::CreateNVInfo(const std::u16string& deviceKey,
                                                    CPtrBaseProperty** property, CPtrCommonRcmd** rcmd,
                                                    CPtrOptions* options)
{
    return MakePart<CPtrNVInfo>(deviceKey, property, rcmd, options);
}

CPtrRegisteredBmpList* CPtrCommonInstanceFactory::CreateRegisteredBmpList()
{
    return MakePart<CPtrRegisteredBmpList>();
}

CPtrText* CPtrCommonInstanceFactory::CreateText(CPtrBaseProperty** property, CPtrCommonRcmd** rcmd,
                                                CPtrRegisteredBmpList* bitmaps, CPtrOptions** options)
{
    return MakePart<CPtrText>(property, rcmd, bitmaps, options);
}

CPtrIO* CPtrCommonInstanceFactory::CreateIO(CPtrBaseProperty** property, CPtrBaseState** state,
                                            CPtrCommonRcmd** rcmd, CPtrOptions* options, COposEvent* events,
                                            IEJPtrStoreAccessPtr** store)
{
    return MakePart<CPtrIO>(property, state, rcmd, options, events, store);
}

// The station index is passed on unchecked.
CPtrRotate* CPtrCommonInstanceFactory::CreateRotate(LONG station, CPtrBaseProperty** property,
                                                    CPtrCommonRcmd** rcmd, CPtrText** text)
{
    return MakePart<CPtrRotate>(station, property, rcmd, text);
}

CPtrStatistics* CPtrCommonInstanceFactory::CreateStatistics(const std::u16string& deviceKey)
{
    return PartArgumentsGiven(deviceKey) ? devcore::MakeStatistics(deviceKey) : nullptr;
}

CPtrPageMode* CPtrCommonInstanceFactory::CreatePageMode(LONG station, CPtrBaseProperty** property,
                                                        CPtrCommonRcmd** rcmd, CPtrText** text)
{
    return MakePart<CPtrPageMode>(station, property, rcmd, text);
}

CDevicePreparationFactory* CPtrCommonInstanceFactory::CreateDevicePreparationFactory()
{
    return devcore::FactoryCalls::MakeDevicePreparationFactory();
}

void CPtrCommonInstanceFactory::ReleaseShareInfoFactory(CShareInfoFactory* p)
{
    devcore::FactoryCalls::DeleteShareInfoFactory(p);
}
void CPtrCommonInstanceFactory::ReleaseRotate(CPtrRotate* p) { delete p; }
void CPtrCommonInstanceFactory::ReleaseDevicePreparationFactory(CDevicePreparationFactory* p)
{
    devcore::FactoryCalls::DeleteDevicePreparationFactory(p);
}

}   // namespace posprinter
