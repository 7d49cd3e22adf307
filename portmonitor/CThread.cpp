#include "portmonitor/CThread.h"

namespace portmonitor {

CThread::~CThread()
{
    if (!m_detached) {
        CEvent::Set(true);
        if (m_thread) WaitForSingleObject(m_thread, INFINITE);
    }
    if (m_thread) CloseHandle(m_thread);
}

DWORD CThread::entry(void* user) { return user ? static_cast<CThreadUser*>(user)->Run() : 0; }

bool CThread::Start(CThreadUser* user) { return startThread(&CThread::entry, user); }

bool CThread::Start(LPTHREAD_START_ROUTINE routine, void* param)
{
    if (!routine) return false;
    return startThread(routine, param);
}

bool CThread::startThread(LPTHREAD_START_ROUTINE routine, void* param)
{
    if (IsRunning()) return false;
    if (m_thread) CloseHandle(m_thread);
    m_thread = CreateThread(nullptr, 0, routine, param, 0, nullptr);
    return m_thread != nullptr;
}

bool CThread::IsRunning() { return m_thread && WaitForSingleObject(m_thread, 0) == WAIT_TIMEOUT; }

void CThread::RequestStop(bool flag)
{
    if (flag && !m_detached) CEvent::Set(true);
}

bool CThread::WaitForEnd(DWORD milliseconds)
{
    return m_thread && WaitForSingleObject(m_thread, milliseconds) == WAIT_OBJECT_0;
}

}   // namespace portmonitor
