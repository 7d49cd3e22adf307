// The part factory of the QV-Y8111V and QV-Y8111IV controls: the third Y8k generation's factory
// (the side-bound transactions, the slip's page mode, text part and bitmap factory, the device
// core's state with its slip items) with the family's property store, builder, port part,
// information part, slip rotation and device-preparation parts. Each control names its family and
// whether it is a multilingual leaf.
#pragma once

#include "posprinter/models/slip/common/CPtrY8kInstanceFactory.h"

namespace posprinter {

struct Y8k5Parts {
    enum class Family { Y8k5, Y8k4 };
    Family family = Family::Y8k5;
    bool multilingual = false;
};

class CPtrY8k5InstanceFactory : public CPtrY8kInstanceFactory {
public:
    explicit CPtrY8k5InstanceFactory(const Y8k5Parts& parts)
        : CPtrY8kInstanceFactory(Y8kParts{3, parts.multilingual}), m_family(parts)
    {}

    CPtrBaseProperty* CreateProperty(CSoProperty* base) override;
    CPtrCommonRcmd* CreateRcmd(CPtrBaseProperty** property) override;
    // The family's port part: CPtrY8k5IO with the family's reply classifier, CPtrY8k4IO with the
    // device core's.
    CPtrIO* CreateIO(CPtrBaseProperty** property, CPtrBaseState** state, CPtrCommonRcmd** rcmd,
                     CPtrOptions* options, COposEvent* events, IEJPtrStoreAccessPtr** store) override;
    CPtrCommonInfo* CreateInfo(CPtrBaseProperty** property, CPtrCommonRcmd** rcmd, CPtrIO* io) override;
    CPtrRotate* CreateRotate(LONG station, CPtrBaseProperty** property, CPtrCommonRcmd** rcmd,
                             CPtrText** text) override;
    CPtrDevicePreparationParts* CreateDevicePreparationParts() override;

    const Y8k5Parts& FamilyParts() const { return m_family; }

private:
    Y8k5Parts m_family;
};

}   // namespace posprinter
