/*
 * Stores its holders, options and event object as raw pointers without owning them; whoever
 * supplies them must keep them valid while this part is used.
 */
#include "posprinter/parts/CPtrIO.h"

namespace posprinter {

CPtrIO::CPtrIO(CPtrBaseProperty** propertyHolder, CPtrCommonState** stateHolder, CPtrCommonRcmd** rcmdHolder, CPtrOptions* options, COposEvent* events, IEJPtrStoreAccessPtr** storeHolder) : m_propertyHolder(propertyHolder), m_stateHolder(stateHolder), m_rcmdHolder(rcmdHolder), m_options(options), m_events(events), m_storeHolder(storeHolder) {}

CPtrIO::~CPtrIO() = default;

} // namespace posprinter
