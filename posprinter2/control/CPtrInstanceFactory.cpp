#include "posprinter2/control/CPtrInstanceFactory.h"
#include "posprinter2/graphics/BitmapParts.h"

#include "posprinter2/output/CPtrServiceText.h"
#include "printerkit/parts/PartCreators.h"

#include <new>

namespace posprinter2 {

using printerkit::MakePart;
using printerkit::PartArgumentsGiven;

CPtrBaseInstanceFactory::~CPtrBaseInstanceFactory() = default;

CPtrBaseProperty* CPtrCommonInstanceFactory::CreateProperty(KitSoProperty* base)
{
    return MakePart<CPtrCommonProperty>(base);
}

CShareInfoFactory* CPtrCommonInstanceFactory::CreateShareInfoFactory() { return devcore::MakeShareInfoFactory(); }

printerkit::CPtrCommonRcmd* CPtrCommonInstanceFactory::CreateRcmd(CPtrBaseProperty** property)
{
    return MakePart<CPtrCommonRcmd>(property);
}

printerkit::CPtrOptions* CPtrCommonInstanceFactory::CreateOptions(const std::u16string& deviceKey,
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
                                                                  printerkit::CPtrCommonRcmd** rcmd,
                                                                  printerkit::CPtrOptions* options)
{
    return MakeBitmapCreator(property, rcmd, options);
}

CPtrNVInfo* CPtrCommonInstanceFactory::CreateNVInfo(const std::u16string& deviceKey, CPtrBaseProperty** property,
                                                    printerkit::CPtrCommonRcmd** rcmd,
                                                    printerkit::CPtrOptions* options)
{
    return MakeNVInfo(deviceKey, property, rcmd, options);
}

CPtrRegisteredBmpList* CPtrCommonInstanceFactory::CreateRegisteredBmpList()
{
    return MakeRegisteredBmpList();
}

CPtrText* CPtrCommonInstanceFactory::CreateText(CPtrBaseProperty** property, printerkit::CPtrCommonRcmd** rcmd,
                                                CPtrRegisteredBmpList* bitmaps, printerkit::CPtrOptions** options)
{
    if (!PartArgumentsGiven(property, rcmd, bitmaps, options)) return nullptr;
    return new (std::nothrow) CPtrServiceText(property, rcmd, bitmaps, options);
}

printerkit::CPtrIO* CPtrCommonInstanceFactory::CreateIO(CPtrBaseProperty** property, CPtrBaseState** state,
                                                        printerkit::CPtrCommonRcmd** rcmd,
                                                        printerkit::CPtrOptions* options, KitEvents* events,
                                                        KitStoreHolder** store, ::CDeviceProcessIDManager** manager)
{
    return MakePart<CPtrIO>(property, state, rcmd, options, events, store, manager);
}

printerkit::CPtrCommonInfo* CPtrCommonInstanceFactory::CreateInfo(CPtrBaseProperty** property,
                                                                  printerkit::CPtrCommonRcmd** rcmd,
                                                                  printerkit::CPtrIO* io)
{
    return MakePart<CPtrCommonInfo>(property, rcmd, io);
}

CPtrRotate* CPtrCommonInstanceFactory::CreateRotate(LONG station, CPtrBaseProperty** property,
                                                    printerkit::CPtrCommonRcmd** rcmd, CPtrText** text)
{
    return MakePart<CPtrRotate>(station, property, rcmd, text);
}

printerkit::CPtrTransaction* CPtrCommonInstanceFactory::CreateTransaction(LONG station,
                                                                          CPtrBaseProperty** property,
                                                                          printerkit::CPtrCommonRcmd** rcmd)
{
    return MakePart<CPtrTransaction>(station, property, rcmd);
}

printerkit::CPtrAsyncProcessID* CPtrCommonInstanceFactory::CreateAsyncProcessID(
    CPtrBaseProperty** property, printerkit::CPtrIO** io, KitEvents* events, printerkit::CPtrOptions* options,
    CPtrBaseState** state, KitShareHolder** share)
{
    return MakePart<CPtrAsyncProcessID>(property, io, events, options, state, share);
}

printerkit::CPtrAsync* CPtrCommonInstanceFactory::CreateAsync(CPtrBaseProperty** property, printerkit::CPtrIO** io,
                                                              KitEvents* events, KitShareHolder** share,
                                                              CPtrBaseState** state)
{
    return MakePart<CPtrAsync>(property, io, events, share, state);
}

CPtrStatistics* CPtrCommonInstanceFactory::CreateStatistics(const std::u16string& deviceKey)
{
    return PartArgumentsGiven(deviceKey) ? devcore::MakeStatistics(deviceKey) : nullptr;
}

CPtrPageMode* CPtrCommonInstanceFactory::CreatePageMode(LONG station, CPtrBaseProperty** property,
                                                        printerkit::CPtrCommonRcmd** rcmd, CPtrText** text)
{
    if (!PartArgumentsGiven(property, rcmd, text)) return nullptr;
    return new (std::nothrow) CPtrPageMode(station, property, rcmd, text, printerkit::kServiceBPageModeIds);
}

CDevicePreparationFactory* CPtrCommonInstanceFactory::CreateDevicePreparationFactory()
{
    return devcore::MakeDevicePreparationFactory();
}

CPtrDevicePreparationParts* CPtrCommonInstanceFactory::CreateDevicePreparationParts()
{
    return MakePart<CPtrServicePreparationParts>();
}

CPtrGradationGrayscale* CPtrCommonInstanceFactory::CreateGradationGrayscale(CPtrBaseProperty** property)
{
    return MakePart<CPtrGradationGrayscale>(property);
}

CDeviceProcessIDManagerFactory* CPtrCommonInstanceFactory::CreateProcessIDManagerFactory()
{
    return devcore::MakeProcessIDManagerFactory();
}

// The worker takes the port part itself.
CPtrMltIFThread* CPtrCommonInstanceFactory::CreateMltIFThread(printerkit::CPtrIO** io)
{
    return PartArgumentsGiven(io) ? new (std::nothrow) CPtrMltIFThread(*io) : nullptr;
}

void CPtrCommonInstanceFactory::ReleaseProperty(CPtrBaseProperty* p) { delete p; }
void CPtrCommonInstanceFactory::ReleaseShareInfoFactory(CShareInfoFactory* p) { devcore::DeleteShareInfoFactory(p); }
void CPtrCommonInstanceFactory::ReleaseRcmd(printerkit::CPtrCommonRcmd* p) { delete p; }
void CPtrCommonInstanceFactory::ReleaseOptions(printerkit::CPtrOptions* p) { delete p; }
void CPtrCommonInstanceFactory::ReleaseState(CPtrBaseState* p) { delete p; }
void CPtrCommonInstanceFactory::ReleaseBitmapCreator(CPtrBitmapCreator* p) { delete p; }
void CPtrCommonInstanceFactory::ReleaseNVInfo(CPtrNVInfo* p) { delete p; }
void CPtrCommonInstanceFactory::ReleaseRegisteredBmpList(CPtrRegisteredBmpList* p) { delete p; }
void CPtrCommonInstanceFactory::ReleaseText(CPtrText* p) { delete p; }
void CPtrCommonInstanceFactory::ReleaseIO(printerkit::CPtrIO* p) { delete p; }
void CPtrCommonInstanceFactory::ReleaseInfo(printerkit::CPtrCommonInfo* p) { delete p; }
void CPtrCommonInstanceFactory::ReleaseRotate(CPtrRotate* p) { delete p; }
void CPtrCommonInstanceFactory::ReleaseTransaction(printerkit::CPtrTransaction* p) { delete p; }
void CPtrCommonInstanceFactory::ReleaseAsyncProcessID(printerkit::CPtrAsyncProcessID* p) { delete p; }
void CPtrCommonInstanceFactory::ReleaseAsync(printerkit::CPtrAsync* p) { delete p; }
void CPtrCommonInstanceFactory::ReleaseStatistics(CPtrStatistics* p) { delete p; }
void CPtrCommonInstanceFactory::ReleasePageMode(CPtrPageMode* p) { delete p; }
void CPtrCommonInstanceFactory::ReleaseDevicePreparationFactory(CDevicePreparationFactory* p)
{
    devcore::DeleteDevicePreparationFactory(p);
}
void CPtrCommonInstanceFactory::ReleaseDevicePreparationParts(CPtrDevicePreparationParts* p) { delete p; }
void CPtrCommonInstanceFactory::ReleaseGradationGrayscale(CPtrGradationGrayscale* p) { delete p; }
void CPtrCommonInstanceFactory::ReleaseProcessIDManagerFactory(CDeviceProcessIDManagerFactory* p)
{
    devcore::DeleteProcessIDManagerFactory(p);
}
void CPtrCommonInstanceFactory::ReleaseMltIFThread(CPtrMltIFThread* p) { delete p; }

}   // namespace posprinter2
