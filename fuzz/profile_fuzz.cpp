// The profile-file reader on arbitrary bytes: parsing never fails, writing back is stable, and
// edits read back as written.
#include "platform/base/Profile.h"
#include "fuzz/FuzzCheck.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);

    plat::ProfileFile doc = plat::ProfileFile::parse(bytes);
    const std::string once = doc.serialize();
    // Code units are kept as they are, so a whole UTF-16 file comes back byte for byte.
    if (doc.encoding() == plat::ProfileEncoding::Utf16Le && size % 2 == 0) check(once == bytes);
    const std::string twice = plat::ProfileFile::parse(once).serialize();
    check(plat::ProfileFile::parse(twice).serialize() == twice);

    for (const auto& name : doc.sectionNames()) {
        check(doc.hasSection(name));
        for (const auto& [key, value] : doc.section(name)) check(doc.get(name, key).has_value());
        doc.sectionLines(name);
        doc.keyNames(name);
    }

    doc.set(u"FuzzSection", u"FuzzKey", u"value");
    check(doc.get(u"fuzzsection", u"FUZZKEY").value_or(u"") == u"value");
    const std::string edited = doc.serialize();
    check(plat::ProfileFile::parse(edited).get(u"FuzzSection", u"FuzzKey").value_or(u"") == u"value");
    check(doc.removeKey(u"FuzzSection", u"FuzzKey"));
    check(!doc.get(u"FuzzSection", u"FuzzKey").has_value());
    doc.replaceSection(u"FuzzSection", {u"a=1", u"b"});
    check(doc.get(u"FuzzSection", u"a").value_or(u"") == u"1");
    check(doc.removeSection(u"FuzzSection"));
    check(!doc.hasSection(u"FuzzSection"));

    // A page with multi-byte sequences, whose trail bytes may look like ASCII.
    plat::ProfileFile::parse(bytes, 932).serialize();
    return 0;
}
