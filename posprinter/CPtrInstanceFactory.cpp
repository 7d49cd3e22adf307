#include "posprinter/CPtrInstanceFactory.h"

#include "posprinter/devcore/CoreA.h"
#include "printerkit/parts/PartCreators.h"

#include <new>

namespace posprinter {

using printerkit::MakePart;
using printerkit::PartArgumentsGiven;

CPtrBaseInstanceFactory::~CPtrBaseInstanceFactory() = default;

CPtrBaseProperty* CPtrCommonInstanceFactory::CreateProperty(CSoProperty* base)
{
    return MakePart<CPtrCommonProperty>(base);
}

CShareInfoFactory* CPtrCommonInstanceFactory::CreateShareInfoFactory()
{
    return devcore::MakeShareInfoFactory();
}

CPtrCommonRcmd* CPtrCommonInstanceFactory::CreateRcmd(CPtrBaseProperty** property)
{
    return MakePart<CPtrCommonRcmd>(property);
}

CPtrOptions* CPtrCommonInstanceFactory::CreateOptions(const std::u16string& deviceKey,
                                                      CPtrBaseProperty** property)
{
    return MakePart<CPtrOptions>(deviceKey, property);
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

CPtrCommonInfo* CPtrCommonInstanceFactory::CreateInfo(CPtrBaseProperty** property, CPtrCommonRcmd** rcmd,
                                                      CPtrIO* io)
{
    return MakePart<CPtrCommonInfo>(property, rcmd, io);
}

// The station index is passed on unchecked.
CPtrRotate* CPtrCommonInstanceFactory::CreateRotate(LONG station, CPtrBaseProperty** property,
                                                    CPtrCommonRcmd** rcmd, CPtrText** text)
{
    return MakePart<CPtrRotate>(station, property, rcmd, text);
}

CPtrTransaction* CPtrCommonInstanceFactory::CreateTransaction(LONG station, CPtrBaseProperty** property,
                                                              CPtrCommonRcmd** rcmd)
{
    return MakePart<CPtrTransaction>(station, property, rcmd);
}

CPtrAsyncProcessID* CPtrCommonInstanceFactory::CreateAsyncProcessID(CPtrBaseProperty** property, CPtrIO** io,
                                                                    COposEvent* events, CPtrOptions* options,
                                                                    CPtrBaseState** state,
                                                                    IEJPtrShareAccessPtr** share)
{
    return MakePart<CPtrAsyncProcessID>(property, io, events, options, state, share);
}

CPtrAsync* CPtrCommonInstanceFactory::CreateAsync(CPtrBaseProperty** property, CPtrIO** io,
                                                  COposEvent* events, IEJPtrShareAccessPtr** share,
                                                  CPtrBaseState** state)
{
    return MakePart<CPtrAsync>(property, io, events, share, state);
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
    return devcore::MakeDevicePreparationFactory();
}

CPtrDevicePreparationParts* CPtrCommonInstanceFactory::CreateDevicePreparationParts()
{
    return MakePart<CPtrDevicePreparationParts>();
}

CPtrGradationGrayscale* CPtrCommonInstanceFactory::CreateGradationGrayscale(CPtrBaseProperty** property)
{
    return MakePart<CPtrGradationGrayscale>(property);
}

void CPtrCommonInstanceFactory::ReleaseProperty(CPtrBaseProperty* p) { delete p; }
void CPtrCommonInstanceFactory::ReleaseShareInfoFactory(CShareInfoFactory* p) { devcore::DeleteShareInfoFactory(p); }
void CPtrCommonInstanceFactory::ReleaseRcmd(CPtrCommonRcmd* p) { delete p; }
void CPtrCommonInstanceFactory::ReleaseOptions(CPtrOptions* p) { delete p; }
void CPtrCommonInstanceFactory::ReleaseState(CPtrBaseState* p) { delete p; }
void CPtrCommonInstanceFactory::ReleaseBitmapCreator(CPtrBitmapCreator* p) { delete p; }
void CPtrCommonInstanceFactory::ReleaseNVInfo(CPtrNVInfo* p) { delete p; }
void CPtrCommonInstanceFactory::ReleaseRegisteredBmpList(CPtrRegisteredBmpList* p) { delete p; }
void CPtrCommonInstanceFactory::ReleaseText(CPtrText* p) { delete p; }
void CPtrCommonInstanceFactory::ReleaseIO(CPtrIO* p) { delete p; }
void CPtrCommonInstanceFactory::ReleaseInfo(CPtrCommonInfo* p) { delete p; }
void CPtrCommonInstanceFactory::ReleaseRotate(CPtrRotate* p) { delete p; }
void CPtrCommonInstanceFactory::ReleaseTransaction(CPtrTransaction* p) { delete p; }
void CPtrCommonInstanceFactory::ReleaseAsyncProcessID(CPtrAsyncProcessID* p) { delete p; }
void CPtrCommonInstanceFactory::ReleaseAsync(CPtrAsync* p) { delete p; }
void CPtrCommonInstanceFactory::ReleaseStatistics(CPtrStatistics* p) { delete p; }
void CPtrCommonInstanceFactory::ReleasePageMode(CPtrPageMode* p) { delete p; }
void CPtrCommonInstanceFactory::ReleaseDevicePreparationFactory(CDevicePreparationFactory* p)
{
    devcore::DeleteDevicePreparationFactory(p);
}
void CPtrCommonInstanceFactory::ReleaseDevicePreparationParts(CPtrDevicePreparationParts* p) { delete p; }
void CPtrCommonInstanceFactory::ReleaseGradationGrayscale(CPtrGradationGrayscale* p) { delete p; }

}   // namespace posprinter
