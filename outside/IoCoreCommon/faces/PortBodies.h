// The members both cores' CSoPort define alike over their Impl (an iocore::PortObject). Included
// by each core's SoPort.cpp inside its namespace, after its Impl.

CSoPort::CSoPort() : m_impl(std::make_unique<Impl>()) {}
CSoPort::~CSoPort() { ExitPort(); }

LONG CSoPort::Enable(LONG) { return m_impl->enable(); }

LONG CSoPort::Release()
{
    m_impl->release();
    return plat::opos::OPOS_SUCCESS;
}

// Recorded only: one object's output goes out in order anyway.
LONG CSoPort::Exclusive(LONG on, LONG)
{
    m_impl->exclusive = on ? 1 : 0;
    return plat::opos::OPOS_SUCCESS;
}
