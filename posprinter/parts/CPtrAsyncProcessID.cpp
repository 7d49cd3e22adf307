/*
 * Stores raw pointers to holders, events and options without taking ownership; its destruction
 * leaves them untouched, and they must stay valid while users fetch them here.
 */
#include "posprinter/parts/CPtrAsyncProcessID.h"

namespace posprinter {

CPtrAsyncProcessID::CPtrAsyncProcessID(CPtrBaseProperty** propertyHolder, CPtrIO** ioHolder, COposEvent* events, CPtrOptions* options, CPtrCommonState** stateHolder, IEJPtrShareAccessPtr** shareHolder) : m_propertyHolder(propertyHolder), m_ioHolder(ioHolder), m_events(events), m_options(options), m_stateHolder(stateHolder), m_shareHolder(shareHolder) {}

CPtrAsyncProcessID::~CPtrAsyncProcessID() = default;

} // namespace posprinter
