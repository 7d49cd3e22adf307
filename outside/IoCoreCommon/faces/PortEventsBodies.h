// The receiver's bodies (PortEventsFace.h): every callback does nothing unless overridden.

CPortEvents::~CPortEvents() = default;
void CPortEvents::DataEvent(const BYTE*, LONG) {}
void CPortEvents::NotifyEvent(LONG, const BYTE*, LONG) {}
void CPortEvents::PortEvent(LONG) {}
void CPortEvents::PowerEvent(LONG) {}
void CPortEvents::SendEvent(LONG, LONG, LONG, LONG) {}
CSoPortEvent::~CSoPortEvent() = default;
