// MICR lines as the device sends them, read by both parsers: whatever the bytes, each call adds
// exactly one record, every field is made of the line's own bytes (never longer than the line),
// the check and country codes are the parsers' own, and the queue hands the record back out.
#include "FuzzCheck.h"

#include "micr/data/CMicrData.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1) return 0;
    // The first byte: which parser, the parse and verify flags, the delete-character flags.
    const uint8_t mode = data[0];
    // The line in a buffer of its own size, so that a read past its end is caught.
    const std::string line(reinterpret_cast<const char*>(data + 1), size - 1);
    micr::CMicrData queue;
    queue.SetDeleteChar((mode >> 3) & 3);
    const bool cmc7 = mode & 1;
    const auto parse = mode & 2 ? micr::CMicrData::Parse::Yes : micr::CMicrData::Parse::No;
    const auto verify = mode & 4 ? micr::CMicrData::Verify::Yes : micr::CMicrData::Verify::No;
    for (int call = 1; call <= 2; ++call) {
        const int result = cmc7 ? queue.AnalyzeCMC7(line, parse, verify) : queue.Analyze(line, parse, verify);
        check(result == 0 || result == 1);
        check(queue.GetDataCount() == call);
    }
    micr::MicrFields head;
    queue.GetData(head);
    for (const std::string* field : {&head.rawData, &head.accountNumber, &head.amount, &head.bankNumber,
                                     &head.serialNumber, &head.epc, &head.transitNumber})
        check(field->size() <= line.size());
    check(head.countryCode == (cmc7 ? micr::kCountryCMC7 : micr::kCountryUnknown));
    check(head.checkType == micr::kCheckPersonal || head.checkType == micr::kCheckBusiness ||
          head.checkType == micr::kCheckUnknown);
    if (parse == micr::CMicrData::Parse::No)
        check(head.checkType == micr::kCheckUnknown && head.accountNumber.empty());
    queue.RemoveData(0);
    check(queue.GetDataCount() == 1);
    queue.RemoveData(-1);
    check(queue.GetDataCount() == 0);
    return 0;
}
