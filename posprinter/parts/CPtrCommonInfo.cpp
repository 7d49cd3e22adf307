/*
 * Stores the holders and the input/output part as raw pointers and owns none of them, so
 * destruction releases nothing.
 */
#include "posprinter/parts/CPtrCommonInfo.h"

namespace posprinter {

CPtrCommonInfo::CPtrCommonInfo(CPtrBaseProperty** propertyHolder, CPtrCommonRcmd** rcmdHolder, CPtrIO* io)
    : m_propertyHolder(propertyHolder), m_rcmdHolder(rcmdHolder), m_io(io)
{}

CPtrCommonInfo::~CPtrCommonInfo() = default;

}   // namespace posprinter
