#include "posprinter/CPtrInstanceFactory.h"

#include "posprinter/devcore/CoreA.h"

#include <new>

namespace posprinter {

namespace {

// A holder that is null or holds null.
template <typename T> bool empty(T** holder) { return !holder || !*holder; }

}   // namespace

CPtrBaseInstanceFactory::~CPtrBaseInstanceFactory() = default;

CPtrBaseProperty* CPtrCommonInstanceFactory::CreateProperty(CSoProperty* base)
{
    return base ? new (std::nothrow) CPtrCommonProperty(base) : nullptr;
}

CShareInfoFactory* CPtrCommonInstanceFactory::CreateShareInfoFactory()
{
    return new (std::nothrow) CShareInfoFactory();
}

CPtrCommonRcmd* CPtrCommonInstanceFactory::CreateRcmd(CPtrBaseProperty** property)
{
    return empty(property) ? nullptr : new (std::nothrow) CPtrCommonRcmd(property);
}

CPtrOptions* CPtrCommonInstanceFactory::CreateOptions(const std::u16string& deviceKey,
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
                                                                  CPtrCommonRcmd** rcmd, CPtrOptions* options)
{
    if (empty(property) || empty(rcmd) || !options) return nullptr;
    return new (std::nothrow) CPtrBitmapCreator(property, rcmd, options);
}

CPtrNVInfo* CPtrCommonInstanceFactory::CreateNVInfo(const std::u16string& deviceKey,
                                                    CPtrBaseProperty** property, CPtrCommonRcmd** rcmd,
                                                    CPtrOptions* options)
{
    if (deviceKey.empty() || empty(property) || empty(rcmd) || !options) return nullptr;
    return new (std::nothrow) CPtrNVInfo(deviceKey, property, rcmd, options);
}

CPtrRegisteredBmpList* CPtrCommonInstanceFactory::CreateRegisteredBmpList()
{
    return new (std::nothrow) CPtrRegisteredBmpList();
}

CPtrText* CPtrCommonInstanceFactory::CreateText(CPtrBaseProperty** property, CPtrCommonRcmd** rcmd,
                                                CPtrRegisteredBmpList* bitmaps, CPtrOptions** options)
{
    if (empty(property) || empty(rcmd) || !bitmaps || empty(options)) return nullptr;
    return new (std::nothrow) CPtrText(property, rcmd, bitmaps, options);
}

CPtrIO* CPtrCommonInstanceFactory::CreateIO(CPtrBaseProperty** property, CPtrBaseState** state,
                                            CPtrCommonRcmd** rcmd, CPtrOptions* options, COposEvent* events,
                                            IEJPtrStoreAccessPtr** store)
{
    if (empty(property) || empty(state) || empty(rcmd) || !options || !events || empty(store)) return nullptr;
    return new (std::nothrow) CPtrIO(property, state, rcmd, options, events, store);
}

CPtrCommonInfo* CPtrCommonInstanceFactory::CreateInfo(CPtrBaseProperty** property, CPtrCommonRcmd** rcmd,
                                                      CPtrIO* io)
{
    if (empty(property) || empty(rcmd) || !io) return nullptr;
    return new (std::nothrow) CPtrCommonInfo(property, rcmd, io);
}

// The station index is passed on unchecked.
CPtrRotate* CPtrCommonInstanceFactory::CreateRotate(LONG station, CPtrBaseProperty** property,
                                                    CPtrCommonRcmd** rcmd, CPtrText** text)
{
    if (empty(property) || empty(rcmd) || empty(text)) return nullptr;
    return new (std::nothrow) CPtrRotate(station, property, rcmd, text);
}

CPtrTransaction* CPtrCommonInstanceFactory::CreateTransaction(LONG station, CPtrBaseProperty** property,
                                                              CPtrCommonRcmd** rcmd)
{
    if (empty(property) || empty(rcmd)) return nullptr;
    return new (std::nothrow) CPtrTransaction(station, property, rcmd);
}

CPtrAsyncProcessID* CPtrCommonInstanceFactory::CreateAsyncProcessID(CPtrBaseProperty** property, CPtrIO** io,
                                                                    COposEvent* events, CPtrOptions* options,
                                                                    CPtrBaseState** state,
                                                                    IEJPtrShareAccessPtr** share)
{
    if (empty(property) || empty(io) || !events || !options || empty(state) || empty(share)) return nullptr;
    return new (std::nothrow) CPtrAsyncProcessID(property, io, events, options, state, share);
}

CPtrAsync* CPtrCommonInstanceFactory::CreateAsync(CPtrBaseProperty** property, CPtrIO** io,
                                                  COposEvent* events, IEJPtrShareAccessPtr** share,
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
                                                        CPtrCommonRcmd** rcmd, CPtrText** text)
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
    return new (std::nothrow) CPtrDevicePreparationParts();
}

CPtrGradationGrayscale* CPtrCommonInstanceFactory::CreateGradationGrayscale(CPtrBaseProperty** property)
{
    return empty(property) ? nullptr : new (std::nothrow) CPtrGradationGrayscale(property);
}

void CPtrCommonInstanceFactory::ReleaseProperty(CPtrBaseProperty* p) { delete p; }
void CPtrCommonInstanceFactory::ReleaseShareInfoFactory(CShareInfoFactory* p) { delete p; }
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
void CPtrCommonInstanceFactory::ReleaseDevicePreparationFactory(CDevicePreparationFactory* p) { delete p; }
void CPtrCommonInstanceFactory::ReleaseDevicePreparationParts(CPtrDevicePreparationParts* p) { delete p; }
void CPtrCommonInstanceFactory::ReleaseGradationGrayscale(CPtrGradationGrayscale* p) { delete p; }

}   // namespace posprinter
