/*
 * Makes the parts this service builds its own way and frees two of them. Some creators hand their
 * arguments straight on to a maker function; the text, page mode and worker creators test them
 * with PartArgumentsGiven first and then allocate with nothrow new. A null result therefore means
 * a refused argument or no memory, and the caller has to test for it.
 */
#include "posprinter2/control/CPtrInstanceFactory.h"
#include "posprinter2/graphics/BitmapParts.h"

#include "posprinter2/output/CPtrServiceText.h"
#include "printerkit/parts/PartCreators.h"

#include <new>

namespace posprinter2 {

using printerkit::MakePart;
using printerkit::PartArgumentsGiven;

// As the class's only virtual function that is not pure, it is defined here so that the class has
// one home for its virtual table.
CPtrBaseInstanceFactory::~CPtrBaseInstanceFactory() = default;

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
    // Nothrow new turns only a failed allocation into null; an exception from the constructor
    // would still reach the caller.
    return new (std::nothrow) CPtrServiceText(property, rcmd, bitmaps, options);
}

printerkit::CPtrIO* CPtrCommonInstanceFactory::CreateIO(CPtrBaseProperty** property, CPtrBaseState** state,
                                                        printerkit::CPtrCommonRcmd** rcmd,
                                                        printerkit::CPtrOptions* options, KitEvents* events,
                                                        KitStoreHolder** store, ::CDeviceProcessIDManager** manager)
{
    // The unqualified CPtrIO is looked up in posprinter2 first, while callers get the part as the
    // kit's type.
    return MakePart<CPtrIO>(property, state, rcmd, options, events, store, manager);
}

CPtrPageMode* CPtrCommonInstanceFactory::CreatePageMode(LONG station, CPtrBaseProperty** property,
                                                        printerkit::CPtrCommonRcmd** rcmd, CPtrText** text)
{
    // The station is left out of the test, so its value reaches the constructor unchecked.
    if (!PartArgumentsGiven(property, rcmd, text)) return nullptr;
    return new (std::nothrow) CPtrPageMode(station, property, rcmd, text, printerkit::kServiceBPageModeIds);
}

CDeviceProcessIDManagerFactory* CPtrCommonInstanceFactory::CreateProcessIDManagerFactory()
{
    return devcore::MakeProcessIDManagerFactory();
}

// The worker takes the port part itself.
CPtrMltIFThread* CPtrCommonInstanceFactory::CreateMltIFThread(printerkit::CPtrIO** io)
{
    // The test must come before *io is read.
    return PartArgumentsGiven(io) ? new (std::nothrow) CPtrMltIFThread(*io) : nullptr;
}

void CPtrCommonInstanceFactory::ReleaseProcessIDManagerFactory(CDeviceProcessIDManagerFactory* p)
{
    // Device core B made this factory, so the core also deletes it.
    devcore::DeleteProcessIDManagerFactory(p);
}
void CPtrCommonInstanceFactory::ReleaseMltIFThread(CPtrMltIFThread* p) { delete p; }

}   // namespace posprinter2
