#include "posprinter2/control/CPtrInstanceFactory.h"

#include <new>

namespace posprinter2 {

namespace {

// A holder that is null or holds null.
template <typename T> bool empty(T** holder) { return !holder || !*holder; }

}   // namespace

CPtrBaseInstanceFactory::~CPtrBaseInstanceFactory() = default;

CPtrBaseProperty* CPtrCommonInstanceFactory::CreateProperty(KitSoProperty* base)
{
    return base ? new (std::nothrow) CPtrCommonProperty(base) : nullptr;
}

CShareInfoFactory* CPtrCommonInstanceFactory::CreateShareInfoFactory()
{
    return new (std::nothrow) CShareInfoFactory();
}

printerkit::CPtrCommonRcmd* CPtrCommonInstanceFactory::CreateRcmd(CPtrBaseProperty** property)
{
    return empty(property) ? nullptr : new (std::nothrow) CPtrCommonRcmd(property);
}

printerkit::CPtrOptions* CPtrCommonInstanceFactory::CreateOptions(const std::u16string& deviceKey,
                                                                  CPtrBaseProperty** property)
{
    if (deviceKey.empty() || empty(property)) return nullptr;
    return new (std::nothrow) CPtrOptions(deviceKey, property);
}

CPtrBaseState* CPtrCommonInstanceFactory::CreateState(CPtrBaseProperty** property, ::COposEvent* events,
                                                      CPtrStateOwner* control)
{
    if (empty(property) || !events || !control) return nullptr;
    return devcore::MakeState(property, events, control);
}

CPtrBitmapCreator* CPtrCommonInstanceFactory::CreateBitmapCreator(CPtrBaseProperty** property,
                                                                  printerkit::CPtrCommonRcmd** rcmd,
                                                                  printerkit::CPtrOptions* options)
{
    if (empty(property) || empty(rcmd) || !options) return nullptr;
    return new (std::nothrow) CPtrBitmapCreator(property, rcmd, options);
}

CPtrNVInfo* CPtrCommonInstanceFactory::CreateNVInfo(const std::u16string& deviceKey, CPtrBaseProperty** property,
                                                    printerkit::CPtrCommonRcmd** rcmd,
                                                    printerkit::CPtrOptions* options)
{
    if (deviceKey.empty() || empty(property) || empty(rcmd) || !options) return nullptr;
    return new (std::nothrow) CPtrNVInfo(deviceKey, property, rcmd, options);
}

CPtrRegisteredBmpList* CPtrCommonInstanceFactory::CreateRegisteredBmpList()
{
    return new (std::nothrow) CPtrRegisteredBmpList();
}

CPtrText* CPtrCommonInstanceFactory::CreateText(CPtrBaseProperty** property, printerkit::CPtrCommonRcmd** rcmd,
                                                CPtrRegisteredBmpList* bitmaps, printerkit::CPtrOptions** options)
{
    if (empty(property) || empty(rcmd) || !bitmaps || empty(options)) return nullptr;
    return new (std::nothrow) CPtrText(property, rcmd, bitmaps, options, printerkit::kServiceBTextIds);
}

printerkit::CPtrIO* CPtrCommonInstanceFactory::CreateIO(CPtrBaseProperty** property, CPtrBaseState** state,
                                                        printerkit::CPtrCommonRcmd** rcmd,
                                                        printerkit::CPtrOptions* options, KitEvents* events,
                                                        KitStoreHolder** store, ::CDeviceProcessIDManager** manager)
{
    if (empty(property) || empty(state) || empty(rcmd) || !options || !events || empty(store) || empty(manager))
        return nullptr;
    return new (std::nothrow) CPtrIO(property, state, rcmd, options, events, store, manager);
}

printerkit::CPtrCommonInfo* CPtrCommonInstanceFactory::CreateInfo(CPtrBaseProperty** property,
                                                                  printerkit::CPtrCommonRcmd** rcmd,
                                                                  printerkit::CPtrIO* io)
{
    if (empty(property) || empty(rcmd) || !io) return nullptr;
    return new (std::nothrow) CPtrCommonInfo(property, rcmd, io);
}

CPtrRotate* CPtrCommonInstanceFactory::CreateRotate(LONG station, CPtrBaseProperty** property,
                                                    printerkit::CPtrCommonRcmd** rcmd, CPtrText** text)
{
    if (empty(property) || empty(rcmd) || empty(text)) return nullptr;
    return new (std::nothrow) CPtrRotate(station, property, rcmd, text);
}

printerkit::CPtrTransaction* CPtrCommonInstanceFactory::CreateTransaction(LONG station,
                                                                          CPtrBaseProperty** property,
                                                                          printerkit::CPtrCommonRcmd** rcmd)
{
    if (empty(property) || empty(rcmd)) return nullptr;
    return new (std::nothrow) CPtrTransaction(station, property, rcmd);
}

printerkit::CPtrAsyncProcessID* CPtrCommonInstanceFactory::CreateAsyncProcessID(
    CPtrBaseProperty** property, printerkit::CPtrIO** io, KitEvents* events, printerkit::CPtrOptions* options,
    CPtrBaseState** state, KitShareHolder** share)
{
    if (empty(property) || empty(io) || !events || !options || empty(state) || empty(share)) return nullptr;
    return new (std::nothrow) CPtrAsyncProcessID(property, io, events, options, state, share);
}

printerkit::CPtrAsync* CPtrCommonInstanceFactory::CreateAsync(CPtrBaseProperty** property, printerkit::CPtrIO** io,
                                                              KitEvents* events, KitShareHolder** share,
                                                              CPtrBaseState** state)
{
    if (empty(property) || empty(io) || !events || empty(share) || empty(state)) return nullptr;
    return new (std::nothrow) CPtrAsync(property, io, events, share, state);
}

CPtrStatistics* CPtrCommonInstanceFactory::CreateStatistics(const std::u16string& deviceKey)
{
    return deviceKey.empty() ? nullptr : devcore::MakeStatistics(deviceKey);
}

CPtrPageMode* CPtrCommonInstanceFactory::CreatePageMode(LONG station, CPtrBaseProperty** property,
                                                        printerkit::CPtrCommonRcmd** rcmd, CPtrText** text)
{
    if (empty(property) || empty(rcmd) || empty(text)) return nullptr;
    return new (std::nothrow) CPtrPageMode(station, property, rcmd, text);
}

CDevicePreparationFactory* CPtrCommonInstanceFactory::CreateDevicePreparationFactory()
{
    return new (std::nothrow) CDevicePreparationFactory();
}

CPtrDevicePreparationParts* CPtrCommonInstanceFactory::CreateDevicePreparationParts()
{
    return new (std::nothrow) CPtrServicePreparationParts();
}

CPtrGradationGrayscale* CPtrCommonInstanceFactory::CreateGradationGrayscale(CPtrBaseProperty** property)
{
    return empty(property) ? nullptr : new (std::nothrow) CPtrGradationGrayscale(property);
}

CDeviceProcessIDManagerFactory* CPtrCommonInstanceFactory::CreateProcessIDManagerFactory()
{
    return new (std::nothrow) CDeviceProcessIDManagerFactory();
}

CPtrMltIFThread* CPtrCommonInstanceFactory::CreateMltIFThread(printerkit::CPtrIO** io)
{
    return empty(io) ? nullptr : new (std::nothrow) CPtrMltIFThread(*io);
}

void CPtrCommonInstanceFactory::ReleaseProperty(CPtrBaseProperty* p) { delete p; }
void CPtrCommonInstanceFactory::ReleaseShareInfoFactory(CShareInfoFactory* p) { delete p; }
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
void CPtrCommonInstanceFactory::ReleaseDevicePreparationFactory(CDevicePreparationFactory* p) { delete p; }
void CPtrCommonInstanceFactory::ReleaseDevicePreparationParts(CPtrDevicePreparationParts* p) { delete p; }
void CPtrCommonInstanceFactory::ReleaseGradationGrayscale(CPtrGradationGrayscale* p) { delete p; }
void CPtrCommonInstanceFactory::ReleaseProcessIDManagerFactory(CDeviceProcessIDManagerFactory* p) { delete p; }
void CPtrCommonInstanceFactory::ReleaseMltIFThread(CPtrMltIFThread* p) { delete p; }

}   // namespace posprinter2
