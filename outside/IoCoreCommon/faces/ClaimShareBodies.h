// The members device core B's and the legacy base's CSoPort define alike over their Impl (a
// ClaimSharePort): the receivers' InitPort, removal with reports, the properties and the value
// store. Included by each base's SoPort.cpp inside its namespace, after its Impl; the Impl has
// initPort(key, mode, &ext), and the CSoPort the modes, kinds, ids and codes used here.

LONG CSoPort::InitPort(const char16_t* deviceKey, LONG mode, CPortEvents* events, LONG* extended)
{
    ExitPort();
    if (mode == ModeDisplay) mode = 0;   // the display hands its service object
    LONG r = m_impl->initPort(deviceKey, mode, extended);
    if (r == plat::opos::OPOS_SUCCESS) m_impl->events = events;
    return r;
}

LONG CSoPort::InitPort(const char16_t* deviceKey, LONG mode, CSoBase* service, LONG* extended)
{
    ExitPort();
    LONG r = m_impl->initPort(deviceKey, mode == ModeDisplay ? mode : 0, extended);
    if (r == plat::opos::OPOS_SUCCESS) m_impl->service = service;
    return r;
}

LONG CSoPort::Remove(LONG kind, LONG outputId)
{
    // The send report of output removed before it went (the others come from the connection).
    constexpr LONG kRemoved = 2;
    if (iocore::g_callProbe) iocore::g_callProbe(iocore::CoreCall::Remove, outputId, kind, false);
    Impl& d = *m_impl;
    if (kind < RemoveOutputAndInput || kind > RemoveOutput || (kind == RemoveOne && outputId == -1)) return 1;
    std::vector<LONG> removed =
        d.removeQueued([outputId](LONG id) { return outputId == -1 || id == outputId; });
    for (LONG id : removed) d.reportSend(kRemoved, id);
    // Input is handed over as it arrives; nothing of it waits here.
    return (outputId == -1 || !removed.empty()) ? 0 : 1;
}

LONG CSoPort::GetProperty(LONG id, LONG* value)
{
    using namespace plat::opos;
    if (!value) return OPOS_E_ILLEGAL;
    Impl& d = *m_impl;
    switch (id) {
    case PropNotClaimedResult:
        if (!d.config) return OPOS_E_ILLEGAL;
        *value = d.claimed ? OPOS_SUCCESS : iocore::processClaimState(d.linkKey, d.device);
        return OPOS_SUCCESS;
    case PropFirmwareMode: *value = d.config ? 1 : 0; return OPOS_SUCCESS;
    default: return d.property(id, value);
    }
}

LONG CSoPort::SetProperty(LONG id, LONG value)
{
    if (id != PropResumeOutput) return m_impl->setProperty(id, value);
    m_impl->resume();
    return plat::opos::OPOS_SUCCESS;
}

LONG CSoPort::IOCtl(DWORD code, const void* input, DWORD inputSize, void* output, DWORD outputSize,
                    DWORD* returned)
{
    if (returned) *returned = 0;
    Impl& d = *m_impl;
    if (d.linkKey.empty()) return ERROR_INVALID_PARAMETER;
    if (code == IoUsbIdentification) {
        std::u16string usb;
        if (d.connection)
            usb = d.connection->usbIdentification();
        else if (d.link)
            usb = d.link->usbIdentification();
        if (usb.empty()) return ERROR_NOT_SUPPORTED;
        if (!output || outputSize < (usb.size() + 1) * 2) return ERROR_INSUFFICIENT_BUFFER;
        std::memcpy(output, usb.c_str(), (usb.size() + 1) * 2);
        if (returned) *returned = static_cast<DWORD>(usb.size());
        return 0;
    }
    return iocore::valueStoreControl(d.linkKey, iocore::TextUnit::Utf16, code,
                                     static_cast<const char16_t*>(input), inputSize, output, outputSize,
                                     returned);
}
