/*
 * Creates the parts of a control, choosing classes by the family and the multilingual flag in
 * m_family. The arguments impose an order: the property store first, then the command builder,
 * then the port part, which also needs the state, and then the information part, which needs the
 * port part. An override that finds a needed argument missing returns nullptr, and a failed
 * allocation gives the same result, so callers must test for it.
 */
#include "posprinter/models/slip/y8k5/CPtrY8k5InstanceFactory.h"

#include "posprinter/models/slip/common/CPtrY8k5IO.h"
#include "posprinter/models/slip/common/CPtrY8kSideParts.h"
#include "posprinter/models/slip/common/CPtrY8k5DevicePreparationParts.h"
#include "posprinter/models/slip/y8k5/CPtrY8k5Info.h"
#include "posprinter/models/slip/y8k5/CPtrY8k5Property.h"
#include "posprinter/models/slip/y8k5/CPtrY8k5Rcmd.h"

#include <new>

namespace posprinter {

namespace {

constexpr LONG kSlip = 1;

// True for a null slot address and for a slot still holding no part; the left test must come
// first, as the right one dereferences p.
bool empty(CPtrBaseProperty** p) { return !p || !*p; }
bool empty(CPtrCommonRcmd** r) { return !r || !*r; }

template <class Ank, class Mlt> CPtrBaseProperty* makeProperty(bool multilingual, CSoProperty* base)
{
    if (multilingual) return new (std::nothrow) Mlt(base);
    return new (std::nothrow) Ank(base);
}

}   // namespace

CPtrBaseProperty* CPtrY8k5InstanceFactory::CreateProperty(CSoProperty* base)
{
    if (!base) return nullptr;
    // The family picks the pair of stores and the flag picks within it: Y8k4 with multilingual set
    // gives CPtrY8k4MltProperty.
    if (m_family.family == Y8k5Parts::Family::Y8k4)
        return makeProperty<CPtrY8k4AnkProperty, CPtrY8k4MltProperty>(m_family.multilingual, base);
    return makeProperty<CPtrY8k5AnkProperty, CPtrY8k5MltProperty>(m_family.multilingual, base);
}

CPtrCommonRcmd* CPtrY8k5InstanceFactory::CreateRcmd(CPtrBaseProperty** property)
{
    if (empty(property)) return nullptr;
    if (m_family.family == Y8k5Parts::Family::Y8k4) return new (std::nothrow) CPtrY8k4Rcmd(property);
    return new (std::nothrow) CPtrY8k5Rcmd(property);
}

CPtrIO* CPtrY8k5InstanceFactory::CreateIO(CPtrBaseProperty** property, CPtrBaseState** state, CPtrCommonRcmd** rcmd,
                                          CPtrOptions* options, COposEvent* events, IEJPtrStoreAccessPtr** store)
{
    // Options and events come as plain pointers, so one test each is enough; the others are slots
    // and must also be filled.
    if (empty(property) || !state || !*state || empty(rcmd) || !options || !events || !store || !*store)
        return nullptr;
    if (m_family.family == Y8k5Parts::Family::Y8k4)
        return new (std::nothrow) CPtrY8k4IO(property, state, rcmd, options, events, store);
    return new (std::nothrow) CPtrY8k5IO(property, state, rcmd, options, events, store);
}

CPtrCommonInfo* CPtrY8k5InstanceFactory::CreateInfo(CPtrBaseProperty** property, CPtrCommonRcmd** rcmd, CPtrIO* io)
{
    if (empty(property) || empty(rcmd) || !io) return nullptr;
    return new (std::nothrow) CPtrY8k5Info(property, rcmd, io);
}

CPtrRotate* CPtrY8k5InstanceFactory::CreateRotate(LONG station, CPtrBaseProperty** property, CPtrCommonRcmd** rcmd,
                                                  CPtrText** text)
{
    // Naming the common factory bypasses any CreateRotate in CPtrY8kInstanceFactory; the arguments
    // go on unchecked.
    if (station != kSlip) return CPtrCommonInstanceFactory::CreateRotate(station, property, rcmd, text);
    if (empty(property) || empty(rcmd) || !text || !*text) return nullptr;
    return new (std::nothrow) CPtrY8k5Rotate(station, property, rcmd, text);
}

CPtrDevicePreparationParts* CPtrY8k5InstanceFactory::CreateDevicePreparationParts()
{
    // Only the multilingual flag counts here; both families share these classes.
    if (m_family.multilingual) return new (std::nothrow) CPtrY8k5MltDevicePreparationParts;
    return new (std::nothrow) CPtrY8k5DevicePreparationParts;
}

}   // namespace posprinter
