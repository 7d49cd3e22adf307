#include "posprinter/parts/CPtrPageMode.h"

namespace posprinter {

CPtrPageMode::CPtrPageMode(LONG station, CPtrBaseProperty** propertyHolder, CPtrCommonRcmd** rcmdHolder, CPtrText** textHolder) : m_station(station), m_propertyHolder(propertyHolder), m_rcmdHolder(rcmdHolder), m_textHolder(textHolder) {}

CPtrPageMode::~CPtrPageMode() = default;

} // namespace posprinter
