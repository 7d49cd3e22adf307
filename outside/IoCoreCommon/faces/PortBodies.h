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

// Recorded; where the port object holds it (the legacy base), only this object's output goes out
// on the printer's connection while it is on. One object's output goes out in order anyway.
LONG CSoPort::Exclusive(LONG on, LONG)
{
    m_impl->exclusive = on ? 1 : 0;
    m_impl->applyExclusive();
    return plat::opos::OPOS_SUCCESS;
}
