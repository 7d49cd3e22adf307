/*
 * Stores the station number and two holders it does not own; the destructor frees neither.
 */
#include "posprinter/parts/CPtrTransaction.h"

namespace posprinter {

CPtrTransaction::CPtrTransaction(LONG station, CPtrBaseProperty** propertyHolder, CPtrCommonRcmd** rcmdHolder) : m_station(station), m_propertyHolder(propertyHolder), m_rcmdHolder(rcmdHolder) {}

CPtrTransaction::~CPtrTransaction() = default;

} // namespace posprinter
