/*
 * Stores raw pointers and frees none of them, so the objects behind them must outlive this part's
 * use of them.
 */
#include "posprinter/parts/CPtrAsync.h"

namespace posprinter {

CPtrAsync::CPtrAsync(CPtrBaseProperty** propertyHolder, CPtrIO** ioHolder, COposEvent* events, IEJPtrShareAccessPtr** shareHolder, CPtrCommonState** stateHolder) : m_propertyHolder(propertyHolder), m_ioHolder(ioHolder), m_events(events), m_shareHolder(shareHolder), m_stateHolder(stateHolder) {}

CPtrAsync::~CPtrAsync() = default;

} // namespace posprinter
