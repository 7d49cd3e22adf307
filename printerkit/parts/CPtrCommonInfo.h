// The printer information part: asks the printer for its identification (ESC = 1, then GS I n or
// DLE DC4 fn 18) and keeps the answers as numbers 1 to 8 and texts 9 to 15. Maker property
// 0x10000 decides what is asked: 0 nothing (the queries succeed, the answers are refused), any
// other value the ID bytes, 2 the ID texts as well. The type byte and texts 9 and 13 also go to
// the device core's value store, where the model controls read them back.
//
// Every query hands the reply kind back to the port part when it ends, except a successful GS I 4
// and extended-information query, whose kind stays until the port part's next PrepareReply. A reply
// shorter than the bytes a query reads is unusable (106 with 10007), as is one with status bits.
//
// Runs on the caller's thread inside the service object's lock; replies come through the port
// part, which owns their buffers. The part has no lock of its own.
#pragma once

#include "printerkit/devcore/CPtrBaseProperty.h"
#include "printerkit/parts/PtrBaseInterfaces.h"
#include "printerkit/parts/PartHolders.h"
#include "printerkit/parts/CommandIds.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/parts/PtrRecords.h"

#include <array>
#include <string>

namespace printerkit {

class CPtrCommonInfo : public CPtrBaseInfo {
public:
    CPtrCommonInfo(CPtrBaseProperty** propertyHolder, CPtrCommonRcmd** rcmdHolder, CPtrIO* io,
                   const PortCommandIds& commandIds = kServiceAPortCommandIds);
    ~CPtrCommonInfo() override;
    CPtrCommonInfo(const CPtrCommonInfo&) = delete;
    CPtrCommonInfo& operator=(const CPtrCommonInfo&) = delete;

    LONG ReadPrinterInfo(LONG* ext) override;
    LONG GetInfoString(LONG type, std::string& text) override;
    LONG GetInfoNumber(LONG type, LONG* value) override;
    LONG ReadExtendedInfo(LONG* ext) override;
    virtual LONG QueryPrinterIds(LONG* ext);
    virtual LONG QueryPrinterTexts(LONG* ext);
    // Takes one NUL-ended text reply from the front of the buffer; 106 when no NUL is left.
    virtual LONG TakeTextReply(CStringEx& buffer, CStringEx& text);
    virtual LONG QueryPrinterId4(LONG* ext);
    virtual LONG QueryExtendedInfo(LONG* ext);
    virtual LONG GetExtendedInfoString(LONG type, std::string& text);
    virtual LONG QueryExtendedModelId(LONG* modelId, LONG* ext);

    // How long each query waits for its replies.
    static constexpr DWORD kReplyWaitMs = 5000;
    // The property that decides what is asked.

    CPtrBaseProperty** PropertyHolder() const { return m_propertyHolder; }
    CPtrCommonRcmd** RcmdHolder() const { return m_rcmdHolder; }
    CPtrIO* Io() const { return m_io; }

protected:
    // Which of the port part's reply buffers a query reads.
    enum class ReplyBuffer { First, Second, Third };
    struct Query {
        LONG kind;
        LONG replies;
        PTR_DATA_INFO record;
        ReplyBuffer buffer;
    };
    // Sends ESC = 1 and the requests, waits for the replies and gives the query's buffer: 0, or the
    // send's result and code, or 106 with 10007 when nothing came in time.
    LONG RunQuery(const Query& query, const CStringEx& requests, CStringEx& reply, LONG* ext);
    // An unusable reply: 106 with 10007.
    LONG Unusable(LONG* ext);
    // The ID-text request GS I n by its index in the command builder's list.
    CStringEx IdRequest(LONG index) const;
    LONG RequestLevel() const;
    // How many of the texts GS I 65 onwards QueryPrinterTexts asks (at most 6); the rest stay empty.
    virtual LONG TextCount() const { return 6; }
    void StoreNumber(const char16_t* key, DWORD keyBytes, LONG value);
    void StoreText(const char16_t* key, DWORD keyBytes, const CStringEx& text);
    // The size StoreText gives the device core for a text: its bytes here; a core that counts
    // UTF-16 characters is given the characters.
    virtual DWORD TextSize(const std::u16string& wide) const
    {
        return static_cast<DWORD>(wide.size() * sizeof(char16_t));
    }

    PortCommandIds m_ids;
    std::array<LONG, 8> m_numbers{0, 0, 0, 0, 0, 0, 0, -1};
    LONG m_typeId = 0;   // the whole type byte of the last ID read
    std::array<CStringEx, 6> m_texts;
    CPtrBaseProperty** m_propertyHolder;
    CPtrCommonRcmd** m_rcmdHolder;
    CPtrIO* m_io;
    LONG m_infoRead = 0;
    std::string m_extendedText;
    LONG m_extendedRead = 0;
};

}   // namespace printerkit
