// The statistics document: a new file's layout, how entries are found, added and replaced, the
// retrieval text, the equipment items, the text conversion and how the file reaches the disk.
#include "platform/base/Path.h"
#include "platform/base/Strings.h"
#include "platform/base/WallClock.h"
#include "posshared/statistics/CStatisticsXmlFile.h"
#include "posshared/statistics/tests/StatisticsTesting.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

using posshared::CStatisticsXmlFile;
using posshared::CStringEx;
using posshared::OPOSStatistics;
using statstest::Xml;

namespace {

// The fixture holds one document object, m_file, that starts with nothing open, so a test opens it
// at path() before it changes anything. Tests change the document through set(), SetValues or
// SetEquipment, then compare the bytes on disk, the text that retrieve() returns, or values read
// back, at times through a second object on the same file. gtest builds a new fixture for each
// test, so neither the object nor its entries carry over from one to the next.
class StatisticsDocumentTest : public outtest::MachineRootTest {
protected:
    std::string path() const { return at("Stats/LP1.xml"); }
    // Makes the folder but not the file: Open must find LP1.xml missing to answer kCreated, and it
    // does not make a missing folder itself. If the ASSERT fails, gtest skips the test body.
    void SetUp() override
    {
        MachineRootTest::SetUp();
        ASSERT_TRUE(plat::createDirectories(at("Stats"), 0700));
    }
    // The code page is reset here and not at the end of the test that changes it, because a failed
    // ASSERT returns from the test body at once while TearDown still runs.
    void TearDown() override
    {
        plat::setAnsiCodePage(CP_UTF8);
        MachineRootTest::TearDown();
    }
    // A file that cannot be read gives an empty text, so a test that expects content fails on the
    // comparison instead of on an empty optional. Two failed reads would compare equal, though, so
    // a before-and-after check needs a file known to exist.
    std::string onDisk() const { return plat::readFile(path()).value_or(""); }
    // Stores a single entry through the list interface, whose name, value and unit lists must be
    // of equal length. Kind 0 writes a "Parameter", kind 1 a "ManufacturerSpecific"; an empty unit
    // leaves the unit an existing entry already has.
    LONG set(const std::string& name, const std::string& value, LONG kind, const std::string& unit = "")
    {
        return m_file.SetValues({name}, {value}, {unit}, kind);
    }
    // EXPECT is used because a gtest ASSERT returns without a value and cannot stand in a function
    // that returns a string. A failed retrieval therefore still hands its text back, and the
    // caller's own checks go on.
    std::string retrieve(const std::vector<std::string>& standard, const std::vector<std::string>& maker)
    {
        std::string text;
        EXPECT_EQ(m_file.Retrieve(standard, maker, text), OPOSStatistics::kOk);
        return text;
    }

    CStatisticsXmlFile m_file;
};

// The local date as year-month-day, for comparison with the "InstallationDate" of a file made in
// the same test.
std::string today()
{
    SYSTEMTIME now{};
    GetLocalTime(&now);
    char text[32];
    // The remainders hold the fields to four, two and two digits, and the zero padding fills them
    // up: 7 March 2024 gives "2024-03-07", ten characters in a buffer of 32.
    std::snprintf(text, sizeof text, "%04u-%02u-%02u", unsigned(now.wYear) % 10000u,
                  unsigned(now.wMonth) % 100u, unsigned(now.wDay) % 100u);
    return text;
}

TEST_F(StatisticsDocumentTest, ANewFileHasTheWholeLayoutAndIsKeptFromOthers)
{
    // The result tells the two good outcomes apart: kCreated for a file that was missing, kOk for
    // one that was already there, as the second object below gets.
    ASSERT_EQ(m_file.Open(path(), "POSPrinter"), OPOSStatistics::kCreated);
    const std::string text = onDisk();
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test: nothing may stand before the XML declaration.
    EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>", 0), 0u) << text;
    EXPECT_EQ(statstest::rootStartTag(text), statstest::expectedRootStartTag());
    Xml xml(text);
    ASSERT_TRUE(xml.ok()) << text;
    EXPECT_EQ(Xml::name(xml.root()), "UPOSStat");
    EXPECT_EQ(Xml::ns(xml.root()), posshared::kStatisticsNamespace);
    EXPECT_EQ(Xml::names(xml.root()), (std::vector<std::string>{"Event", "Equipment"}));
    // A new "Event" has no child elements at all. The empty "ManufacturerSpecific" that the other
    // tests expect appears only with the first stored standard entry.
    EXPECT_TRUE(Xml::elements(Xml::child(xml.root(), "Event")).empty());
    xmlNode* equipment = Xml::child(xml.root(), "Equipment");
    EXPECT_EQ(Xml::names(equipment),
              (std::vector<std::string>{"UnifiedPOSVersion", "DeviceCategory", "ManufacturerName",
                                        "ModelName", "SerialNumber", "ManufactureDate", "MechanicalRevision",
                                        "FirmwareRevision", "Interface", "InstallationDate"}));
    for (xmlNode* item : Xml::elements(equipment)) EXPECT_EQ(Xml::ns(item), posshared::kStatisticsNamespace);
    EXPECT_EQ(Xml::attribute(Xml::child(equipment, "DeviceCategory"), "UPOS"), "POSPrinter");
    EXPECT_EQ(Xml::text(Xml::child(equipment, "InstallationDate")), today());
    EXPECT_TRUE(statstest::matchesSchema(text));

    struct stat st {};
    ASSERT_EQ(::stat(path().c_str(), &st), 0);
    // Others must have no access, while owner and group must both read and write. The two checks
    // complement each other: 0640 passes the first and fails the second, 0666 the reverse.
    EXPECT_EQ(st.st_mode & 0007, 0u) << std::oct << st.st_mode;
    EXPECT_EQ(st.st_mode & 0660, 0660u) << std::oct << st.st_mode;

    CStatisticsXmlFile again;
    EXPECT_EQ(again.Open(path(), "POSPrinter"), OPOSStatistics::kOk);
    // A load and a save keep the root's attribute order.
    ASSERT_EQ(again.SetValues({"PaperCutCount"}, {"1"}, {""}, 0), OPOSStatistics::kOk);
    EXPECT_EQ(statstest::rootStartTag(onDisk()), statstest::expectedRootStartTag());
}

TEST_F(StatisticsDocumentTest, EntriesAreFilledReplacedAndInsertedBeforeTheMakersOnes)
{
    ASSERT_EQ(m_file.Open(path(), "POSPrinter"), OPOSStatistics::kCreated);
    // The rows build on each other: each expects the whole "Event" left by all rows up to it, so
    // none can be moved or dropped alone. An expected entry reads as element, name, "=", value and
    // the unit in brackets if there is one.
    struct Step {
        const char* name;
        const char* value;
        LONG kind;
        const char* unit;
        std::vector<std::string> entries;   // "Event" on disk afterwards
    } steps[] = {
        /* 0 */ {"PaperCutCount", "7", 0, "", {"Parameter PaperCutCount=7", "ManufacturerSpecific"}},
        /* 1: the kept empty entry of the maker's kind is taken */
        {"CutterCount", "3", 1, "", {"Parameter PaperCutCount=7", "ManufacturerSpecific CutterCount=3"}},
        /* 2: a new standard one before the first maker's */
        {"HoursPoweredCount",
         "2",
         0,
         "hours",
         {"Parameter PaperCutCount=7", "Parameter HoursPoweredCount=2[hours]",
          "ManufacturerSpecific CutterCount=3"}},
        /* 3: replaced, unit kept without a new one */
        {"HoursPoweredCount",
         "5",
         0,
         "",
         {"Parameter PaperCutCount=7", "Parameter HoursPoweredCount=5[hours]",
          "ManufacturerSpecific CutterCount=3"}},
        /* 4: letter case makes another statistic */
        {"papercutcount",
         "1",
         0,
         "",
         {"Parameter PaperCutCount=7", "Parameter HoursPoweredCount=5[hours]", "Parameter papercutcount=1",
          "ManufacturerSpecific CutterCount=3"}},
        /* 5: a maker's one goes last */
        {"CutterCount_Reset",
         "1250",
         1,
         "",
         {"Parameter PaperCutCount=7", "Parameter HoursPoweredCount=5[hours]", "Parameter papercutcount=1",
          "ManufacturerSpecific CutterCount=3", "ManufacturerSpecific CutterCount_Reset=1250"}},
        /* 6: the same name of the other kind is another entry */
        {"CutterCount",
         "9",
         0,
         "",
         {"Parameter PaperCutCount=7", "Parameter HoursPoweredCount=5[hours]", "Parameter papercutcount=1",
          "Parameter CutterCount=9", "ManufacturerSpecific CutterCount=3",
          "ManufacturerSpecific CutterCount_Reset=1250"}},
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        const Step& s = steps[i];
        // ASSERT stops at the first refused step because later rows depend on it, while the
        // comparisons below only record a mismatch. Reading the disk after each step also shows
        // that a change is saved at once when saves are not deferred.
        ASSERT_EQ(set(s.name, s.value, s.kind, s.unit), OPOSStatistics::kOk) << "step " << i;
        const std::string text = onDisk();
        EXPECT_EQ(Xml(text).entries(), s.entries) << "step " << i;
        EXPECT_TRUE(statstest::matchesSchema(text)) << "step " << i;
    }
    std::string value, unit;
    ASSERT_EQ(m_file.GetValue("HoursPoweredCount", value, unit, 0), OPOSStatistics::kOk);
    EXPECT_EQ(value + "/" + unit, "5/hours");
    // A name the file lacks is no error: the call answers kOk and leaves the caller's text
    // untouched, so a value set beforehand serves as the default. HoursPoweredCount exists here
    // under kind 0 only.
    value = "kept";
    ASSERT_EQ(m_file.GetValue("HoursPoweredCount", value, unit, 1), OPOSStatistics::kOk);
    EXPECT_EQ(value, "kept") << "no maker's entry of that name";
    EXPECT_EQ(m_file.GetValue("PaperCutCount", value, unit, 2), OPOSStatistics::kFailed);
    // Two names with one value are refused, since the lists are matched up by position.
    EXPECT_EQ(m_file.SetValues({"A", "B"}, {"1"}, {"", ""}, 0), OPOSStatistics::kFailed);
    EXPECT_EQ(set("A", "1", 2), OPOSStatistics::kFailed);
}

TEST_F(StatisticsDocumentTest, TheRetrievalTextHoldsTheAskedEntriesAndTheEquipmentAndWritesNothing)
{
    ASSERT_EQ(m_file.Open(path(), "POSPrinter"), OPOSStatistics::kCreated);
    // Items are numbered from 0 in the order of the "Equipment" layout: 0 is UnifiedPOSVersion, 1
    // DeviceCategory, 3 ModelName, 4 SerialNumber and 9 InstallationDate. The second argument of
    // CStringEx is the length of the text.
    ASSERT_EQ(m_file.SetEquipment(3, CStringEx("RC-80T", 6)), OPOSStatistics::kOk);
    ASSERT_EQ(set("HoursPoweredCount", "12", 0, "hours"), OPOSStatistics::kOk);
    ASSERT_EQ(set("BarcodePrintedCount", "-1", 0), OPOSStatistics::kOk);
    ASSERT_EQ(set("CutterCount", "-1", 1), OPOSStatistics::kOk);
    ASSERT_EQ(set("PaperCutCount", "40", 0), OPOSStatistics::kOk);
    const std::string before = onDisk();

    // The entries were stored as hours, barcode, cutter, paper cut; asking in another order shows
    // that the result follows the request and not the file.
    const std::string text = retrieve(
        {"PaperCutCount", "HoursPoweredCount", "MissingCount", "BarcodePrintedCount"}, {"CutterCount"});
    EXPECT_EQ(onDisk(), before);
    EXPECT_EQ(statstest::rootStartTag(text), statstest::expectedRootStartTag());
    EXPECT_TRUE(statstest::matchesSchema(text));
    Xml xml(text);
    EXPECT_EQ(Xml::names(xml.root()), (std::vector<std::string>{"Event", "Equipment"}));
    // The standard names in their order, then the maker's; a name the file lacks is 0 without
    // the unit the name before it had; -1 is empty in a "Parameter" only.
    EXPECT_EQ(xml.entries(),
              (std::vector<std::string>{"Parameter PaperCutCount=40", "Parameter HoursPoweredCount=12[hours]",
                                        "Parameter MissingCount=0", "Parameter BarcodePrintedCount=",
                                        "ManufacturerSpecific CutterCount=-1"}));
    xmlNode* equipment = Xml::child(xml.root(), "Equipment");
    EXPECT_EQ(Xml::text(Xml::child(equipment, "ModelName")), "RC-80T");
    EXPECT_EQ(Xml::attribute(Xml::child(equipment, "DeviceCategory"), "UPOS"), "POSPrinter");
    for (xmlNode* item : Xml::elements(equipment)) EXPECT_EQ(Xml::ns(item), posshared::kStatisticsNamespace);
    // The search starts at "<Equipment", so the declaration on the root before it is not counted.
    // The element is known to be there from the names checked above; without it the search would
    // find nothing and pass.
    EXPECT_EQ(text.find("xmlns=", text.find("<Equipment")), std::string::npos)
        << "declared once, on the root";

    // An empty "Event": every asked name is 0.
    CStatisticsXmlFile other;
    ASSERT_EQ(other.Open(at("Stats/Other.xml"), "LineDisplay"), OPOSStatistics::kCreated);
    std::string empty;
    ASSERT_EQ(other.Retrieve({"OnlineTransitionCount"}, {}, empty), OPOSStatistics::kOk);
    EXPECT_EQ(Xml(empty).entries(), (std::vector<std::string>{"Parameter OnlineTransitionCount=0"}));
}

TEST_F(StatisticsDocumentTest, EquipmentItemsByNumber)
{
    CStringEx value;
    EXPECT_EQ(m_file.GetEquipment(0, value), OPOSStatistics::kFailed) << "nothing open";
    ASSERT_EQ(m_file.Open(path(), "POSPrinter"), OPOSStatistics::kCreated);
    EXPECT_EQ(m_file.GetEquipment(1, value), OPOSStatistics::kOk);
    EXPECT_EQ(value.ToCString(), "POSPrinter");
    // The ten items end at number 9, so 10 is the first number past the range; it is refused for
    // writing as well as for reading.
    EXPECT_EQ(m_file.SetEquipment(10, CStringEx("x", 1)), OPOSStatistics::kFailed);
    EXPECT_EQ(m_file.GetEquipment(10, value), OPOSStatistics::kFailed);
    EXPECT_EQ(m_file.GetEquipment(-1, value), OPOSStatistics::kFailed);
    // The text holds characters that XML must escape. The length 6 counts the characters
    // themselves, A, <, &, >, quote and 1, not their escaped forms.
    ASSERT_EQ(m_file.SetEquipment(4, CStringEx("A<&>\"1", 6)), OPOSStatistics::kOk);
    ASSERT_EQ(m_file.SetEquipment(1, CStringEx("LineDisplay", 11)), OPOSStatistics::kOk);
    CStatisticsXmlFile again;
    // The category passed to Open goes only into a new file. This one exists, so item 1 still
    // reads "LineDisplay" below and not "ignored".
    ASSERT_EQ(again.Open(path(), "ignored"), OPOSStatistics::kOk);
    EXPECT_EQ(again.GetEquipment(4, value), OPOSStatistics::kOk);
    EXPECT_EQ(value.ToCString(), "A<&>\"1");
    EXPECT_EQ(again.GetEquipment(1, value), OPOSStatistics::kOk);
    EXPECT_EQ(value.ToCString(), "LineDisplay");
    EXPECT_TRUE(statstest::matchesSchema(onDisk()));
}

TEST_F(StatisticsDocumentTest, TextsGoThroughTheAnsiPageToUtf8AndBack)
{
    plat::setAnsiCodePage(1252);
    ASSERT_EQ(m_file.Open(path(), "POSPrinter"), OPOSStatistics::kCreated);
    // The literals are split because a hex escape takes in every hex digit after it, and the "C"
    // of "Count" is one. In page 1252 the byte E9 is an accented e, which UTF-8 writes as C3 A9;
    // B0 is the degree sign, C2 B0.
    ASSERT_EQ(set("Caf\xE9"
                  "Count",
                  "1", 1,
                  "\xB0"
                  "C"),
              OPOSStatistics::kOk);
    const std::string text = onDisk();
    EXPECT_NE(text.find("Caf\xC3\xA9"
                        "Count"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("\xC2\xB0"
                        "C"),
              std::string::npos)
        << text;
    std::string value, unit;
    // The name asked for is in the ANSI page too and must match the UTF-8 name in the file; the
    // unit comes back as the single byte B0.
    ASSERT_EQ(m_file.GetValue("Caf\xE9"
                              "Count",
                              value, unit, 1),
              OPOSStatistics::kOk);
    EXPECT_EQ(value, "1");
    EXPECT_EQ(unit,
              "\xB0"
              "C");
}

TEST_F(StatisticsDocumentTest, OpenRefusesWhatItCannotUseAndLeavesItAlone)
{
    // Not well formed: refused and not replaced.
    ASSERT_TRUE(plat::writeFileAtomic(path(), "<UPOSStat><Event>", 0600));
    EXPECT_EQ(m_file.Open(path(), "POSPrinter"), OPOSStatistics::kFailed);
    EXPECT_EQ(onDisk(), "<UPOSStat><Event>");
    std::string value, unit;
    // A failed Open leaves the object without a document, so reading and writing both fail until
    // an Open succeeds.
    EXPECT_EQ(m_file.GetValue("A", value, unit, 0), OPOSStatistics::kFailed) << "nothing open";
    EXPECT_EQ(m_file.SetValues({"A"}, {"1"}, {""}, 0), OPOSStatistics::kFailed);

    // Nor is a file with a document type of its own, whose entities would grow without bound.
    const std::string withEntities = "<?xml version=\"1.0\"?><!DOCTYPE UPOSStat [<!ENTITY a \"aaaaaaaa\">]>"
                                     "<UPOSStat><Event/><Equipment/></UPOSStat>";
    // This text is well formed, so the refusal comes from the document type and not from a syntax
    // error as above.
    ASSERT_TRUE(plat::writeFileAtomic(path(), withEntities, 0600));
    EXPECT_EQ(m_file.Open(path(), "POSPrinter"), OPOSStatistics::kFailed);
    EXPECT_EQ(onDisk(), withEntities);

    // A missing folder is no missing file.
    EXPECT_EQ(m_file.Open(at("Gone/LP1.xml"), "POSPrinter"), OPOSStatistics::kFailed);
    EXPECT_FALSE(plat::directoryExists(at("Gone")));

    // A folder the process cannot write to fails, even with a readable file in it.
    if (::geteuid() != 0) {
        // The refused file with the entities is still there and must go first, or Open could not
        // answer kCreated. The block is left out for root, whom permission bits do not hold back.
        ASSERT_TRUE(plat::removeFile(path()));
        ASSERT_EQ(m_file.Open(path(), "POSPrinter"), OPOSStatistics::kCreated);
        m_file.Close();
        ASSERT_EQ(::chmod(at("Stats").c_str(), 0500), 0);
        // Mode 0500 still lets the file be found and read but allows no new name in the folder,
        // which a save by renaming needs. EXPECT rather than ASSERT makes sure the next line gives
        // the write permission back even if this check fails.
        EXPECT_EQ(m_file.Open(path(), "POSPrinter"), OPOSStatistics::kFailed);
        ASSERT_EQ(::chmod(at("Stats").c_str(), 0700), 0);
    }
    // The probe leaves nothing behind.
    EXPECT_EQ(plat::listDirectory(at("Stats")), (std::vector<std::string>{"LP1.xml"}));
}

TEST_F(StatisticsDocumentTest, ASaveReplacesTheFileWholeAndDeferredSavesWriteOnce)
{
    ASSERT_EQ(m_file.Open(path(), "POSPrinter"), OPOSStatistics::kCreated);
    // A second name of the old file keeps the old contents: the new file was renamed over it.
    ASSERT_EQ(::link(path().c_str(), at("Stats/old-link").c_str()), 0);
    const std::string old = onDisk();
    ASSERT_EQ(set("PaperCutCount", "1", 0), OPOSStatistics::kOk);
    // Both names were links to one file, so writing in place would have shown the new contents
    // under this name too.
    EXPECT_EQ(plat::readFile(at("Stats/old-link")).value_or(""), old);
    EXPECT_NE(onDisk(), old);
    // The link has to go before the folder is listed at the end, where LP1.xml must be the only
    // name.
    ASSERT_TRUE(plat::removeFile(at("Stats/old-link")));

    m_file.BeginDeferredSaves();
    const std::string before = onDisk();
    // While saves are deferred, changes still succeed and collect in memory; EndDeferredSaves
    // brings the new count and the serial number to the disk together.
    ASSERT_EQ(set("PaperCutCount", "2", 0), OPOSStatistics::kOk);
    ASSERT_EQ(m_file.SetEquipment(4, CStringEx("S1", 2)), OPOSStatistics::kOk);
    EXPECT_EQ(onDisk(), before) << "held back";
    EXPECT_EQ(m_file.EndDeferredSaves(), OPOSStatistics::kOk);
    Xml xml(onDisk());
    EXPECT_EQ(xml.entries(), (std::vector<std::string>{"Parameter PaperCutCount=2", "ManufacturerSpecific"}));
    EXPECT_EQ(Xml::text(Xml::child(Xml::child(xml.root(), "Equipment"), "SerialNumber")), "S1");
    EXPECT_EQ(plat::listDirectory(at("Stats")), (std::vector<std::string>{"LP1.xml"})) << "no temporary left";
}

}   // namespace
