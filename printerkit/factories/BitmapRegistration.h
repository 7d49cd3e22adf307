// SetBitmap's ways of keeping a registered bitmap, one body for both services' controls: as an NV
// image (one of the sharing table, one the printer already keeps, or a new definition that may
// replace the number's old image), in the download area, or in the service object. What differs
// between the services comes through BitmapRegistrationHooks: the control's printer queries, how
// a definition is sent, the statistics counter, which stored image a new one replaces, how a
// number that finds its picture already stored is registered, and the event.
#pragma once

#include "printerkit/factories/CPtrNVInfo.h"
#include "printerkit/parts/PtrRecords.h"

#include <string>

namespace printerkit {

class CPtrAsync;
class CPtrBaseBmp;
class CPtrBitmapCreator;
class CPtrIO;
class CPtrRegisteredBmpList;

// The DirectIO event data of a registration: where the registered bitmap lives.
constexpr LONG kRegisteredInMemory = 1, kRegisteredDownload = 2, kRegisteredNv = 3;

class BitmapRegistrationHooks;

class BitmapRegistration {
public:
    BitmapRegistration(CPtrBitmapCreator& creator, CPtrRegisteredBmpList& list, CPtrNVInfo* nvInfo,
                       CPtrBaseProperty* property, BitmapRegistrationHooks& hooks)
        : m_creator(creator), m_list(list), m_nvInfo(nvInfo), m_property(property), m_hooks(hooks)
    {
    }

    // The creator counts its arguments from the file name; SetBitmap's come after the number.
    static LONG RenumberedExtended(LONG extended);

    // The download or kept way: the bitmap is made with the download room the station offers and
    // the given NV room and key, then registered.
    LONG RegisterFile(LONG number, LONG stationIndex, const std::string& fileName, LONG width, LONG alignment,
                      LONG flags, LONG freeNv, LONG key, LONG* ext);
    // The NV way for a number outside the sharing table (the NV bookkeeping must be there).
    LONG RegisterNvFile(LONG number, LONG stationIndex, const std::string& fileName, LONG width, LONG alignment,
                        LONG flags, LONG* ext);
    // The sharing table's image of the number, registered without sending anything.
    LONG RegisterShared(LONG number, LONG stationIndex, const std::string& fileName, LONG alignment,
                        const PTR_SHARING_NVIMAGE& record, LONG speed, LONG* ext);
    // Sends a download definition, frees the download area a number of another kind held, keeps
    // the bitmap (owned from here) and reports where it lives.
    LONG Register(LONG number, LONG stationIndex, CPtrBaseBmp* bitmap, LONG* ext);
    // The room the download way may take for the number (0 when the station offers none).
    LONG DownloadRoom(LONG number, LONG stationIndex, LONG flags, LONG* room, LONG* ext);
    // Sends a definition with the port taken exclusively and the queue (when there is one) held,
    // so no queued job comes between its bytes.
    static LONG SendHeld(CPtrIO& io, CPtrAsync* async, const CStringEx& bytes, const PTR_DATA_INFO& record,
                         LONG* ext);

private:
    LONG Property(LONG id, LONG stationIndex) const;
    LONG Create(CPtrBaseBmp*& out, LONG stationIndex, const std::string& fileName, LONG width, LONG alignment,
                LONG freeDownload, LONG freeNv, LONG key, LONG* ext);

    CPtrBitmapCreator& m_creator;
    CPtrRegisteredBmpList& m_list;
    CPtrNVInfo* m_nvInfo;
    CPtrBaseProperty* m_property;
    BitmapRegistrationHooks& m_hooks;
};

// A control's side of the registration; it holds the registration that asks it.
class BitmapRegistrationHooks {
public:
    BitmapRegistrationHooks(CPtrBitmapCreator& creator, CPtrRegisteredBmpList& list, CPtrNVInfo* nvInfo,
                            CPtrBaseProperty* property)
        : m_registration(creator, list, nvInfo, property, *this)
    {
    }
    virtual ~BitmapRegistrationHooks() = default;
    BitmapRegistrationHooks(const BitmapRegistrationHooks&) = delete;
    BitmapRegistrationHooks& operator=(const BitmapRegistrationHooks&) = delete;
    BitmapRegistration& Registration() { return m_registration; }

    virtual LONG QueryNvFree(LONG stationIndex, LONG* freeBytes, LONG* ext) = 0;
    virtual LONG QueryDownloadFree(LONG stationIndex, LONG* freeBytes, LONG* ext) = 0;
    virtual LONG DeleteDownload(LONG stationIndex, LONG* ext) = 0;
    // Deletes the stored image of the key from the printer and from the control's lists.
    virtual LONG RemoveNvImage(LONG stationIndex, LONG key, LONG* ext) = 0;
    virtual LONG SendDefinition(LONG stationIndex, const CStringEx& bytes, LONG control, LONG* ext) = 0;
    virtual void CountNvImageWritten() = 0;
    // The listed NV image the number's file replaces (its room added to freeNv), or -1.
    virtual LONG ReplacedNvImage(LONG number, LONG stationIndex, const std::string& fileName, LONG* freeNv) = 0;
    // Registers the number to an image the printer already keeps (`same`, the control's to own).
    virtual LONG RegisterKept(LONG number, LONG stationIndex, CPtrBaseBmp* same, LONG* ext) = 0;
    virtual void Report(LONG data, const std::u16string& text) = 0;

private:
    BitmapRegistration m_registration;
};

}   // namespace printerkit
