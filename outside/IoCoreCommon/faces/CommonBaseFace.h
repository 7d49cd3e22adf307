// The service base that device core B and the legacy service base export alike: the indexed
// property object and CSoBase. Included by each base's SoBase.h inside its namespace (see
// FaceExport.h), after ServiceBaseFace.h. The legacy base defines SERVICEBASE_FIRE_HOOKS around
// the include: its CSoBase adds the fire hooks after the slots, ConvertToASCII and the convertible
// mode's values. The (kind, option) pairs each base opens are in its README.

// The indexed OPOS property store (numbers 1..14 and 501..505, texts from 1000001). A read answers
// what was stored last (0 or "" before, and after Reset).
class IOCORE_FACE_EXPORT CCommonProperty {
public:
    CCommonProperty();
    virtual ~CCommonProperty();
    virtual LONG GetNumber(LONG id);
    // 0, or 1 when nothing is stored under id (out is then empty).
    virtual LONG GetString(std::u16string& out, LONG id);
    virtual void SetNumber(LONG id, LONG value);
    virtual void SetString(LONG id, const std::u16string& value);
    virtual void Reset();

private:
    struct Data;
    std::unique_ptr<Data> m_d;
};

// Base of every service object.
class IOCORE_FACE_EXPORT CSoBase : public plat::com::DispatchObject {
public:
    // CheckState bits.
    enum : LONG { kMustBeOpen = 1, kMustBeClaimed = 2, kMustBeEnabled = 4 };

    // (kind, option) one of the base's device kinds. Reads the device key "class\name": 0;
    // OPOS_E_NOEXIST when it is missing or class or name is no safe name; OPOS_E_ILLEGAL when open
    // already or for another kind.
    LONG OpenInit(const char* deviceClass, const char* logicalName, IDispatch* control, LONG kind,
                  LONG option);
    void OpenExit();
    // The folder of the module of the most derived class: 0, or non-zero.
    LONG GetSoPath(std::u16string& folder);
    // FreezeEvents: the property and the queue; COFreeze only the queue.
    void Freeze(LONG freeze);
    void COFreeze(LONG freeze);
    LONG IsFrozen();
    void QueueEvent(LONG type, LONG n1, LONG n2, LONG n3, const std::u16string& text);
    // Fire at once through the control object.
    LONG SOError(LONG resultCode, LONG extended, LONG locus, LONG* response);
#ifndef SERVICEBASE_FIRE_HOOKS
    LONG SOStatusUpdate(LONG status);
#endif
    LONG SOData(LONG status);
    LONG SODirectIO(LONG eventNumber, LONG* data, std::u16string* text);
    LONG SOOutputComplete(LONG outputId);
    // Sleep or wait on the platform clock while events go on flowing (they run on their own thread).
    // WaitForSingleObjectWPM: 0 signalled, 258 time-out.
    void SleepWPM(DWORD ms, LONG pump, LONG reserved);
    DWORD WaitForSingleObjectWPM(HANDLE handle, DWORD ms, LONG pump, LONG reserved);
    // Applies BinaryConversion (0 none, 1 nibble, 2 decimal): 0, or OPOS_E_ILLEGAL for text that does not fit.
    LONG ConvertToBinary(const std::string& text, CoreBytes& bytes);
    LONG ConvertToBinary(const std::u16string& text, CoreBytes& bytes);
#ifdef SERVICEBASE_FIRE_HOOKS
    // The reverse for data handed to the application: each byte as one character (0), two
    // characters 0x30..0x3F (1) or three decimal digits (2); OPOS_E_ILLEGAL for another mode.
    LONG ConvertToASCII(const CoreBytes& bytes, std::u16string& text);
#endif

    // Slot order: the check, the port callbacks (InitPort with a CSoBase), event processing, firing.
    // CheckState: 0, or OPOS_E_CLOSED not open, OPOS_E_NOTCLAIMED not claimed, OPOS_E_DISABLED not
    // enabled, for the bits asked.
    virtual LONG CheckState(LONG mask);
    virtual void PMDataEvent(const BYTE* data, LONG length);
    virtual void PMNotifyEvent(LONG code, const BYTE* data, LONG length);
    virtual void PMPortEvent(LONG code);
    virtual void PMPowerEvent(LONG state);
    virtual void PMSendEvent(LONG kind, LONG value1, LONG outputId, LONG value2);
    virtual void ProcessEvents();
    virtual LONG FireData(LONG status);
    virtual LONG FireDirectIO(LONG eventNumber, LONG data, const std::u16string& text);
    virtual LONG FireError(LONG resultCode, LONG extended, LONG locus);
    virtual LONG FireOutputComplete(LONG outputId);
    virtual LONG FireStatusUpdate(LONG status);
#ifdef SERVICEBASE_FIRE_HOOKS
    // The hooks the default FireError and FireStatusUpdate call (a service overrides them): fire
    // the error with the response 11 proposed and answer the response; fire the status update.
    virtual LONG SOError(LONG resultCode, LONG extended, LONG locus);
    virtual LONG SOStatusUpdate(LONG status);
#endif

    // State after OpenInit (registry values of the device key in brackets).
    CCommonProperty* m_property = nullptr;
    LONG m_open = 0;
    LONG m_openResult = 0;
    std::u16string m_deviceKey;   // "class\name"
    std::u16string m_logicalName;
    LONG m_kind = 0, m_option = 0;
    LONG m_traceSwitch = 0;   // [Trace]
    CSoTrace* m_trace = nullptr;
    COposEvent* m_events = nullptr;
    LONG m_optionA = 0, m_optionB = 0, m_optionC = 0;   // [OptionA], [OptionB], [OptionC]
    LONG m_unicodeFlag = 0;                             // [Unicode]
    LONG m_standAloneFlag = 0;                          // [StandAlone]
    LONG m_multiInterfaceFlag = 0;                      // [MultiInterface]
    LONG m_sharedUsbFlag = 0;                           // [SharedUSB]
    LONG m_portOwnerFlag = 0;                           // [PortOwner]
    LONG m_keepOfflineFlag = 0;                         // [KeepOffline]
    LONG m_deferredAutoDisable = 0;                     // [DeferredAutoDisable]
#ifdef SERVICEBASE_FIRE_HOOKS
    // The convertible mode: [ClaimSetup] (1 when absent: the claim-time set-up runs), [SecondClaim],
    // [ConvertibleModeC] (0 when absent).
    LONG m_claimSetup = 1, m_secondClaim = 0, m_convertibleModeC = 0;
#endif

protected:
    template <typename C>
    CSoBase(std::span<const plat::com::DispatchEntry> table, C* self) : DispatchObject(table, self)
    {
        Construct();
    }
    ~CSoBase() override;

private:
    void Construct();
    // The device kinds the base opens and what it reads of the key beyond the common values
    // (defined by each base).
    bool KnownKind(LONG kind, LONG option) const;
    void ReadOwnValues(const iocore::DeviceKey& key);
    // Made by Construct: the inline constructor must not need the core's hidden members.
    iocore::ControlLink* m_control = nullptr;
};
