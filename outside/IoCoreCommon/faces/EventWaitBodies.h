// The bodies of the CSoBase members every base's service object uses alike to queue its events and
// to wait while they go on flowing. Included by CommonBaseBodies.h and by device core A's
// SoBase.cpp inside the core's namespace; the core's CSoBase has m_events.

LONG CSoBase::IsFrozen() { return m_events && m_events->IsFrozen() ? 1 : 0; }

void CSoBase::QueueEvent(LONG type, LONG n1, LONG n2, LONG n3, const std::u16string& text)
{
    if (m_events) m_events->QueueEvent(type, n1, n2, n3, text);
}

void CSoBase::SleepWPM(DWORD ms, LONG, LONG)
{
    plat::sleepMs(static_cast<std::uint32_t>(std::min<DWORD>(ms, iocore::kLongestWaitMs)));
}

DWORD CSoBase::WaitForSingleObjectWPM(HANDLE handle, DWORD ms, LONG, LONG)
{
    if (ms == INFINITE || ms > static_cast<DWORD>(iocore::kLongestWaitMs)) ms = iocore::kLongestWaitMs;
    DWORD r = WaitForSingleObject(handle, ms);
    return r == WAIT_OBJECT_0 ? WAIT_OBJECT_0 : WAIT_TIMEOUT;
}
