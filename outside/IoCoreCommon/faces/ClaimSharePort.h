// The port object of the two bases whose objects share their process's claim on a printer (device
// core B and the legacy service base; iocore::takeProcessClaim): whom it reports to (a receiver or
// the service object's PM slots) and how it claims. Included by each base's SoPort.cpp inside its
// namespace, after PortEventsBodies.h; the base's CSoPort::Impl derives from it.

struct ClaimSharePort : iocore::PortObject {
    explicit ClaimSharePort(const char* writerName) : PortObject(writerName, AfterFailedSend::Hold) {}
    std::u16string device;   // "class\name", lower case
    CPortEvents* events = nullptr;
    CSoBase* service = nullptr;

    void connectionData(const BYTE* data, size_t n) override
    {
        if (events)
            events->DataEvent(data, static_cast<LONG>(n));
        else if (service)
            service->PMDataEvent(data, static_cast<LONG>(n));
    }
    void connectionPower(LONG state) override
    {
        power = state;
        if (events)
            events->PowerEvent(state);
        else if (service)
            service->PMPowerEvent(state);
    }
    iocore::ClaimWait takeClaim(LONG timeoutMs) override
    {
        return iocore::takeProcessClaim(linkKey, device, timeoutMs);
    }
    void giveClaim() override { iocore::giveProcessClaim(linkKey, device); }
    void reportSend(LONG kind, LONG id) override
    {
        if (events)
            events->SendEvent(kind, 0, id, 0);
        else if (service)
            service->PMSendEvent(kind, 0, id, 0);
    }
};
