/*
 * Chooses and creates the parts of an F17 control from the part set in m_parts, which is held by
 * reference and so must outlive the factory. The Create methods check their arguments, holder and
 * content alike, and then build an F17 class or pass the call to the common factory. Builder,
 * label options and port part go through the New hooks, which a derived family overrides without
 * repeating the checks. A null result means a missing argument or, because of the nothrow new, no
 * memory.
 */
#include "posprinter/models/mobile/common/CPtrF17InstanceFactory.h"

#include "posprinter/devcore/CoreA.h"
#include "posprinter/models/mobile/common/CPtrF17IO.h"
#include "posprinter/models/mobile/common/CPtrF17LabelCtl.h"
#include "posprinter/models/mobile/common/CPtrF17LabelInfo.h"
#include "posprinter/models/mobile/common/CPtrF17LabelOptions.h"
#include "posprinter/models/mobile/common/CPtrF17LabelRcmd.h"
#include "posprinter/models/mobile/common/CPtrF17PreparationParts.h"
#include "posprinter/models/mobile/common/CPtrF17Property.h"
#include "posprinter/models/mobile/common/CPtrF17Rcmd.h"
#include "posprinter/models/mobile/common/CPtrF17Rotate.h"

#include <new>

namespace posprinter {

// The store kind picks the row and mode42c the variant within it. A label store is decided by its
// kind alone, so mode42c has no effect there.
CPtrBaseProperty* CPtrF17InstanceFactory::CreateProperty(CSoProperty* base)
{
    if (!base) return nullptr;
    const bool wide = !m_parts.mode42c;
    switch (m_parts.store) {
    case F17Parts::Store::Label: return new (std::nothrow) CPtrF17LabelAnkProperty(base);
    case F17Parts::Store::Ank:
        // The cast gives both arms of the conditional one type; two unrelated class pointers would
        // not compile.
        return wide ? static_cast<CPtrBaseProperty*>(new (std::nothrow) CPtrF17AnkProperty(base))
                    : new (std::nothrow) CPtrF17Mode42CAnkProperty(base);
    case F17Parts::Store::Mlt:
        return wide ? static_cast<CPtrBaseProperty*>(new (std::nothrow) CPtrF17MltProperty(base))
                    : new (std::nothrow) CPtrF17Mode42CMltProperty(base);
    // A store kind without a case of its own gets the plain property class, again in its wide or
    // 42-column form.
    default:
        return wide ? static_cast<CPtrBaseProperty*>(new (std::nothrow) CPtrF17Property(base))
                    : new (std::nothrow) CPtrF17Mode42CProperty(base);
    }
}

// The holder is a pointer to the control's own pointer. Both levels are tested here because
// NewRcmd passes the holder on untested.
CPtrCommonRcmd* CPtrF17InstanceFactory::CreateRcmd(CPtrBaseProperty** property)
{
    if (!property || !*property) return nullptr;
    return NewRcmd(property);
}

CPtrOptions* CPtrF17InstanceFactory::CreateOptions(const std::u16string& deviceKey, CPtrBaseProperty** property)
{
    // Without label paper the common factory gets the arguments unchecked; the tests below guard
    // only the label class.
    if (!label()) return CPtrCommonInstanceFactory::CreateOptions(deviceKey, property);
    if (!property || !*property) return nullptr;
    return NewLabelOptions(deviceKey, property);
}

CPtrPageMode* CPtrF17InstanceFactory::CreatePageMode(LONG station, CPtrBaseProperty** property, CPtrCommonRcmd** rcmd,
                                                     CPtrText** text)
{
    if (!label()) return CPtrCommonInstanceFactory::CreatePageMode(station, property, rcmd, text);
    if (!property || !*property || !rcmd || !*rcmd || !text || !*text) return nullptr;
    return new (std::nothrow) CPtrF17LabelPageMode(station, property, rcmd, text);
}

CPtrBaseState* CPtrF17InstanceFactory::CreateState(CPtrBaseProperty** property, ::COposEvent* events,
                                                   CPtrStateOwner* control)
{
    if (!property || !*property || !events || !control) return nullptr;
    // Label and receipt models share this state, and no hook lets a derived family replace it
    // through a New method.
    return devcore::MakeF17State(property, events, control);
}

CPtrIO* CPtrF17InstanceFactory::CreateIO(CPtrBaseProperty** property, CPtrBaseState** state, CPtrCommonRcmd** rcmd,
                                         CPtrOptions* options, COposEvent* events, IEJPtrStoreAccessPtr** store)
{
    // All six arguments are required, so the state, builder and options have to exist before the
    // port part is created.
    if (!property || !*property || !state || !*state || !rcmd || !*rcmd || !options || !events || !store || !*store)
        return nullptr;
    return NewIO(property, state, rcmd, options, events, store);
}

CPtrRotate* CPtrF17InstanceFactory::CreateRotate(LONG station, CPtrBaseProperty** property, CPtrCommonRcmd** rcmd,
                                                 CPtrText** text)
{
    // Only station 0 of a label model has the label rotation. Another station of the same model
    // takes the 42-column class when mode42c is set and the common one when it is not.
    const bool labelReceipt = label() && station == 0;
    if (!m_parts.mode42c && !labelReceipt) return CPtrCommonInstanceFactory::CreateRotate(station, property, rcmd, text);
    if (!property || !*property || !rcmd || !*rcmd || !text || !*text) return nullptr;
    // Tested ahead of the 42-column class, so a label model with mode42c still gets the label
    // rotation on station 0.
    if (labelReceipt) return new (std::nothrow) CPtrF17LabelRotate(station, property, rcmd, text);
    return new (std::nothrow) CPtrF17Mode42CRotate(station, property, rcmd, text);
}

CPtrCommonInfo* CPtrF17InstanceFactory::CreateInfo(CPtrBaseProperty** property, CPtrCommonRcmd** rcmd, CPtrIO* io)
{
    if (!label()) return CPtrCommonInstanceFactory::CreateInfo(property, rcmd, io);
    if (!property || !*property || !rcmd || !*rcmd || !io) return nullptr;
    return new (std::nothrow) CPtrF17LabelInfo(property, rcmd, io);
}

// Label wins over multilingual, and mode42c counts only for a multilingual store. A 42-column
// model with the Ank store therefore gets the plain F17 parts.
CPtrDevicePreparationParts* CPtrF17InstanceFactory::CreateDevicePreparationParts()
{
    if (label()) return new (std::nothrow) CPtrF17LabelDevicePreparationParts;
    if (multilingual()) {
        if (m_parts.mode42c) return new (std::nothrow) CPtrF17Mode42CMltDevicePreparationParts;
        return new (std::nothrow) CPtrF17MltDevicePreparationParts;
    }
    return new (std::nothrow) CPtrF17DevicePreparationParts;
}

CPtrCommonRcmd* CPtrF17InstanceFactory::NewRcmd(CPtrBaseProperty** property)
{
    if (label()) return new (std::nothrow) CPtrF17LabelRcmd(property);
    return new (std::nothrow) CPtrF17Rcmd(property);
}

CPtrOptions* CPtrF17InstanceFactory::NewLabelOptions(const std::u16string& deviceKey, CPtrBaseProperty** property)
{
    return new (std::nothrow) CPtrF17LabelOptions(deviceKey, property);
}

// Called with checked arguments from CreateIO; an override may rely on them and should likewise
// return null when memory runs out.
CPtrIO* CPtrF17InstanceFactory::NewIO(CPtrBaseProperty** property, CPtrBaseState** state, CPtrCommonRcmd** rcmd,
                                      CPtrOptions* options, COposEvent* events, IEJPtrStoreAccessPtr** store)
{
    if (label()) return new (std::nothrow) CPtrF17LabelIO(property, state, rcmd, options, events, store);
    return new (std::nothrow) CPtrF17IO(property, state, rcmd, options, events, store);
}

}   // namespace posprinter
