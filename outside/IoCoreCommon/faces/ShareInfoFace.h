// Journal sharing between the service objects of one printer: the share information (set-up and
// claimed marks, settings changes) and the queue of journal copies, both found by share name. They
// live in the process; every object of one name sees the same share. Included by each core's
// ShareInfo.h inside its namespace (see FaceExport.h); the bodies are in JournalShare.h.

// One journal record: the command bytes as printed and what they counted.
class IOCORE_FACE_EXPORT CEJTransactionData {
public:
    CEJTransactionData();
    virtual ~CEJTransactionData();
    CEJTransactionData(const CEJTransactionData&);
    CEJTransactionData& operator=(const CEJTransactionData&);

    void SetCommand(const CoreBytes& bytes);
    const CoreBytes& GetCommand() const { return m_command; }
    void SetDummySize(LONG n) { m_dummySize = n; }
    LONG GetDummySize() const { return m_dummySize; }
    // Statistics carried with the record, by statistics id.
    void SetStatistics(LONG id, LONG value);
    LONG GetStatistics(LONG id) const;

private:
    CoreBytes m_command;
    LONG m_dummySize = 0;
    LONG m_stats[0x17] = {};
};

class IOCORE_FACE_EXPORT IEJPtrShareInfo {
public:
    explicit IEJPtrShareInfo(const std::u16string& name);
    virtual ~IEJPtrShareInfo();
    const std::u16string& Name() const { return m_name; }
    void SetSetupMark(LONG on);
    void SetClaimedMark(LONG on);
    LONG GetClaimedMark() const;
    // Low byte 1 while some object of the share runs its claim-time set-up.
    LONG IsSetupBusy() const;
    // Another party changed the journal settings: reported once to each reader.
    void NotifySettingsChanged();
    LONG TakeSettingsChanged();
    // Flags of the share (bit 0 journal copies wanted).
    LONG GetFlags() const;
    void SetFlags(LONG flags);

    // The one-byte flags shared with the journal side of the device, 0 until written. The
    // printer side reads the journal-copy switch (1 while the journal wants copies of the receipt
    // output), reads and writes the settings-changed flag (1: the station settings go again
    // before the next output), reads the journal's reserved flag, writes its claimed flag (1 once
    // claimed, 0 at the release) and its claiming flag (1 while a claim runs), and reads the
    // journal's busy flag (1 while the journal side uses the printer: the claim waits).
    BYTE GetJournalCapture() const;
    BYTE GetSettingsChanged() const;
    void SetSettingsChanged(BYTE value);
    BYTE GetJournalReserved() const;
    void SetPrinterClaimed(BYTE value);
    void SetPrinterClaiming(BYTE value);
    BYTE GetJournalBusy() const;
    // The journal side's part of the same flags.
    void SetJournalCapture(BYTE value);
    void SetJournalReserved(BYTE value);
    BYTE GetPrinterClaimed() const;
    BYTE GetPrinterClaiming() const;
    void SetJournalBusy(BYTE value);

private:
    std::u16string m_name;
    iocore::ShareMarks m_marks;
};

class IOCORE_FACE_EXPORT IEJPtrStoreQueue {
public:
    explicit IEJPtrStoreQueue(const std::u16string& name);
    virtual ~IEJPtrStoreQueue();
    // At most kLimit records wait; the oldest goes first when full.
    static constexpr size_t kLimit = 1000;
    void Push(const CEJTransactionData& record);
    bool Pop(CEJTransactionData& record);
    size_t Size() const;

private:
    std::u16string m_name;
    iocore::BoundedQueue<CEJTransactionData, kLimit> m_records;
};

using IEJPtrShareAccessPtr = std::shared_ptr<IEJPtrShareInfo>;
using IEJPtrStoreAccessPtr = std::shared_ptr<IEJPtrStoreQueue>;

class IOCORE_FACE_EXPORT CShareInfoFactory {
public:
    CShareInfoFactory();
    virtual ~CShareInfoFactory();
    CShareInfoFactory(const CShareInfoFactory&);
    CShareInfoFactory& operator=(const CShareInfoFactory&);

    // Null for an empty name.
    IEJPtrShareAccessPtr* CreateEJPtrShareInfoPtr(const std::u16string& shareName);
    void ReleaseEJPtrShareInfoPtr(IEJPtrShareAccessPtr* share);
    IEJPtrStoreAccessPtr* CreateEJPtrStoreQueuePtr(const std::u16string& shareName);
    void ReleaseEJPtrStoreQueuePtr(IEJPtrStoreAccessPtr* queue);
};
