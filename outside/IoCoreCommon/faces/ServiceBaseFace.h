// The parts of the service base both cores export alike: the tracer, the event queue, and the
// apartment class factory of a service module. Included by each core's SoBase.h inside its
// namespace (see FaceExport.h), before the core's own CSoBase.

// Trace lines of the service object, written to the platform trace sink. Only the arguments the
// caller passes are shown; BSTR and string arguments appear as their text, pointers as their target.
class IOCORE_FACE_EXPORT CSoTrace {
public:
    explicit CSoTrace(const std::u16string& deviceKey = u"");
    virtual ~CSoTrace();
    // typeCodes: one code per argument (0x03 long, 0x0E narrow string, 0x09 IDispatch*, 0x43 long*,
    // 0x48 BSTR*), zero-terminated; kind 1 is a method call.
    void TraceMethod(const char* name, int kind, const BYTE* typeCodes, ...);
    void TraceResult(LONG result, LONG extended);
    void TraceGetProp(const char* name, LONG value);
    void TraceGetProp(const char* name, const std::u16string& value);
    void TraceSetProp(const char* name, LONG value);
    void TraceSetProp(const char* name, const std::u16string& value);

private:
    iocore::TraceWriter m_writer;
};

class CSoBase;

// The event queue. Events are delivered in order on the queue's own thread to the service object's
// Fire* operations; while frozen they wait.
class IOCORE_FACE_EXPORT COposEvent {
public:
    enum : LONG { Data = 1, DirectIO = 2, Error = 4, OutputComplete = 8, StatusUpdate = 16 };
    explicit COposEvent(CSoBase* target);
    virtual ~COposEvent();
    // For DirectIO the three numbers are event number, data and unused; for error: code, extended,
    // locus; otherwise the first.
    virtual void QueueEvent(LONG type, LONG n1, LONG n2, LONG n3, const std::u16string& text);
    // type 0 drops every waiting event, otherwise the waiting events of that type.
    virtual void RemoveAll(LONG type);
    void Freeze(bool on);
    bool IsFrozen() const;
    size_t Pending() const;
    // While not accepting (after the service base's OpenExit) queued and new events are dropped;
    // the thread stays until the queue is destroyed.
    void SetAccepting(bool on);
    // Ends the thread (pending events are dropped); the destructor calls it.
    void Stop();

private:
    struct Impl;
    std::shared_ptr<Impl> m_d;
};

// The run-time class handed to the factory: how to make one object.
struct CSoRuntimeClass {
    const char* className;
    IUnknown* (*createObject)();
};

// The apartment class factory of a service module. Each static factory object registers itself;
// the module's DllGetClassObject asks GetClassObject, its registration entries use UpdateRegistryAll.
class IOCORE_FACE_EXPORT COleObjectFactoryApart : public plat::com::ClassFactoryBase {
public:
    // Inline, so that the module lock counted is the service module's own.
    COleObjectFactoryApart(const CLSID& clsid, const CSoRuntimeClass* runtimeClass, BOOL multipleInstance,
                           const char16_t* progId)
        : ClassFactoryBase(&plat::com::moduleLockCount()), m_clsid(clsid), m_class(runtimeClass),
          m_multiple(multipleInstance), m_progId(progId ? progId : u"")
    {
        Register();
    }
    ~COleObjectFactoryApart();
    const CLSID& ClassId() const { return m_clsid; }
    const std::u16string& ProgId() const { return m_progId; }

    // Over the registered factories. UpdateRegistryAll writes (or removes) the in-process server
    // entries of the factories that live in the module containing moduleAddress.
    static HRESULT GetClassObject(REFCLSID clsid, REFIID riid, void** ppv);
    static HRESULT UpdateRegistryAll(bool registering, const void* moduleAddress);
    // The objects made by this factory, for a single-instance class (0 or 1 while one lives).
    bool MultipleInstance() const { return m_multiple != 0; }

protected:
    IUnknown* create() override;

private:
    void Register();
    CLSID m_clsid;
    const CSoRuntimeClass* m_class;
    BOOL m_multiple;
    std::u16string m_progId;
};
