#include "posprinter/parts/CPtrRotate.h"

namespace posprinter {

CPtrRotate::CPtrRotate(LONG station, CPtrBaseProperty** propertyHolder, CPtrCommonRcmd** rcmdHolder, CPtrText** textHolder) : m_station(station), m_propertyHolder(propertyHolder), m_rcmdHolder(rcmdHolder), m_textHolder(textHolder) {}

CPtrRotate::~CPtrRotate() = default;

} // namespace posprinter
