#include "posprinter/CPtrInstanceFactory.h"

#include "posprinter/devcore/CoreA.h"
#include "printerkit/parts/PartCreators.h"

#include <new>

namespace posprinter {

using printerkit::MakePart;
using printerkit::PartArgumentsGiven;

CPtrBaseInstanceFactory::~CPtrBaseInstanceFactory() = default;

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

CPtrPageMode* CPtrCommonInstanceFactory::CreatePageMode(LONG station, CPtrBaseProperty** property,
                                                        CPtrCommonRcmd** rcmd, CPtrText** text)
{
    return MakePart<CPtrPageMode>(station, property, rcmd, text);
}

}   // namespace posprinter
