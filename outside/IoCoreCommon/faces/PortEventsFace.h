// The receiver of a port object's callbacks, alike in both cores. Included by each core's SoPort.h
// inside its namespace (see FaceExport.h).

// The callbacks arrive on the core's threads, with no core lock held: DataEvent may call
// CSoPort::Output again.
class IOCORE_FACE_EXPORT CPortEvents {
public:
    virtual ~CPortEvents();
    virtual void DataEvent(const BYTE* data, LONG length);
    // 201 notification mode on, 202 off, 203 power notice; data/length carry what came with it.
    virtual void NotifyEvent(LONG code, const BYTE* data, LONG length);
    virtual void PortEvent(LONG code);
    // 0 online, 1 offline, 2 off, 3 off and offline.
    virtual void PowerEvent(LONG state);
    // kind 0 sent, 1 failed, 2 removed before it went, 100 accepted but not yet confirmed.
    virtual void SendEvent(LONG kind, LONG value1, LONG outputId, LONG value2);
};

class IOCORE_FACE_EXPORT CSoPortEvent : public CPortEvents {
public:
    ~CSoPortEvent() override;
};
