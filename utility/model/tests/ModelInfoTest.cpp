#include "utility/model/ModelInfo.h"

#include "platform/base/Path.h"
#include "platform/base/Strings.h"
#include "testing/SuiteTesting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utime.h>

namespace {

TEST(ModelKeyPath, KeysNameTheirEntries)
{
    CJSONParser withDefault;
    const std::string text = R"({"PaperWidth":{"Default":{"val":"58mm"}}})";
    ASSERT_EQ(withDefault.Parse({text.begin(), text.end()}), 1);
    struct Row {
        DWORD key;
        bool withDefault;
        const char* path;   // null: no entry
    };
    const Row rows[] = {
        /*  0 */ {0x00000001, false, "ModelName"},
        /*  1 */ {0x00010001, false, "ModelName/DLE_DC4"},
        /*  2 */ {0x00000002, false, "DeviceId"},
        /*  3 */ {0x00000003, false, "DPI"},
        /*  4 */ {0x00000004, false, "NVSize/Graphics"},
        /*  5 */ {0x00010004, false, "NVSize/Iamge"},
        /*  6 */ {0x00020004, false, nullptr},
        /*  7 */ {0x00000106, false, "PaperWidth/80mm/Standard/PrintableArea"},   // group 1, low 6
        /*  8 */ {0x00010206, false, "PaperWidth/80mm/Emulation/Column/FontA"},
        /*  9 */ {0x01000202, false, "PaperWidth/58mm/Standard/Column/FontB"},
        /* 10 */ {0x00000103, true, "PaperWidth/58mm/Standard/PrintableArea"},   // low 3: the default width
        /* 11 */ {0x00000103, false, nullptr},                                   // ... and without one
        /* 12 */ {0x00000164, false, "PaperWidth/Slip/Standard/PrintableArea"},
        /* 13 */ {0x00000104, false, "PaperWidth/69_5mm/Standard/PrintableArea"},
        /* 14 */ {0x00020106, false, nullptr},   // mode 2
        /* 15 */ {0x02000206, false, nullptr},   // font 2
        /* 16 */ {0xF0010300, false, "DeviceInfo/Support"},
        /* 17 */ {0xF0020300, false, "DeviceInfo/CheckCommand"},
        /* 18 */ {0x00000300, false, nullptr},
        /* 19 */ {0x00000401, false, "MaintenanceCounter/Recipt"},
        /* 20 */ {0x07010407, false, "MaintenanceCounter/Card/7"},
        /* 21 */ {0x00000408, false, nullptr},
        /* 22 */ {0x00000501, false, "QV-i/Vexa-Print/DRNX"},
        /* 23 */ {0xF0010501, false, "QV-i/Vexa-Print/DRNX/Support"},
        /* 24 */ {0xF0010500, false, "QV-i/Vexa-Print/Support"},
        /* 25 */ {0xF0010600, false, "QV-i/NetworkPrinter/Support"},
        /* 26 */ {0x00010600, false, "QV-i/NetworkPrinter/Count"},
        /* 27 */ {0xF0010000, false, "Support"},
        /* 28 */ {0x00000005, false, nullptr},
        /* 29 */ {0x00000700, false, nullptr},
        /* 30 */ {0x00000000, false, nullptr},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        std::string path = "stale";
        bool ok = BuildModelKeyPath(rows[i].key, rows[i].withDefault ? &withDefault : nullptr, path);
        EXPECT_EQ(ok, rows[i].path != nullptr) << "row " << i;
        EXPECT_EQ(path, rows[i].path ? rows[i].path : "") << "row " << i;
    }
}

class ModelDb : public plat::testing::MachineRootTest {
protected:
    void SetUp() override
    {
        MachineRootTest::SetUp();
        m_folder = at("models");
        ASSERT_TRUE(plat::createDirectories(m_folder));
        m_db.SetFolder(plat::toUtf16(m_folder));
    }
    void put(const std::string& model, const std::string& json)
    {
        ASSERT_TRUE(plat::writeFileAtomic(plat::joinPath(m_folder, "ModelInfo_" + model + ".json"), json));
    }
    std::string byId(DWORD key, std::string* option = nullptr)
    {
        std::string v;
        return m_db.GetById(key, v, option) ? v : "<none>";
    }
    std::string m_folder;
    CModelInfoManager m_db;
};

const char kBase[] = R"({"ModelName":{"val":"Base","opt":""},"DPI":{"val":"180"},"DeviceId":{"val":"base-id"},
    "Support":{"val":"0","Only":{"val":"base"}},
    "PaperWidth":{"Default":{"val":"58mm"},"58mm":{"Standard":{"PrintableArea":{"val":"360"}}},
                  "80mm":{"Standard":{"PrintableArea":{"val":"512"}},
                          "Emulation":{"Column":{"FontA":{"val":"42","opt":"e"}}}}}})";
const char kDerived[] = R"({"ModelName":{"val":"Derived","opt":"Base"},"DPI":{"val":"203"},
    "Support":{"val":"1"},"DeviceInfo":{"Support":{"val":"1"}},
    "PaperWidth":{"Default":{"val":"80mm"},"80mm":{"Standard":{"PrintableArea":{"val":"576"}}}}})";

TEST_F(ModelDb, ChainAnswersDerivedFirst)
{
    put("Base", kBase);
    put("Derived", kDerived);
    ASSERT_TRUE(m_db.Load(u"Derived"));
    EXPECT_EQ(m_db.CurrentModel(), "Derived");
    EXPECT_EQ(m_db.ChainLength(), 2u);

    std::string opt;
    EXPECT_EQ(byId(modelkey::ModelName, &opt), "Derived");
    EXPECT_EQ(opt, "Base");
    EXPECT_EQ(byId(modelkey::Dpi), "203");            // in both: the derived model
    EXPECT_EQ(byId(modelkey::DeviceId), "base-id");   // only in the base
    EXPECT_EQ(byId(0x00000106), "576");
    EXPECT_EQ(byId(0x00010206, &opt), "42");   // 80mm, Emulation, FontA: from the base
    EXPECT_EQ(opt, "e");
    // Low 3 takes the default width of the model that answers: the derived file says 80mm.
    EXPECT_EQ(byId(0x00000103), "576");
    EXPECT_EQ(byId(0x00000102), "360");
    EXPECT_EQ(byId(0x00000700), "<none>");

    std::string v;
    EXPECT_TRUE(m_db.GetByPath("Support/Only", v, nullptr));
    EXPECT_EQ(v, "base");
    EXPECT_TRUE(m_db.Exists("PaperWidth/58mm"));   // an object counts
    EXPECT_TRUE(m_db.Exists("DPI/val"));
    EXPECT_FALSE(m_db.Exists("PaperWidth/76mm"));
}

TEST_F(ModelDb, ChainEnds)
{
    put("Self", R"({"ModelName":{"val":"Self","opt":"Self"}})");
    put("A", R"({"ModelName":{"val":"A","opt":"B"},"DPI":{"val":"1"}})");
    put("B", R"({"ModelName":{"val":"B","opt":"A"},"DeviceId":{"val":"b"}})");
    put("Orphan", R"({"ModelName":{"val":"Orphan","opt":"Gone"},"DPI":{"val":"1"}})");

    EXPECT_TRUE(m_db.LoadFile("Self"));
    EXPECT_EQ(m_db.ChainLength(), 1u);
    EXPECT_TRUE(m_db.LoadFile("A"));   // a loop ends where it comes back
    EXPECT_EQ(m_db.ChainLength(), 2u);
    EXPECT_EQ(byId(modelkey::DeviceId), "b");
    EXPECT_EQ(byId(modelkey::Support), "<none>");   // walked at most once round the loop

    EXPECT_FALSE(m_db.LoadFile("Orphan"));   // a missing base refuses the chain
    EXPECT_EQ(m_db.CurrentModel(), "");
    EXPECT_EQ(m_db.ChainLength(), 0u);
    EXPECT_EQ(byId(modelkey::Dpi), "<none>");
    EXPECT_FALSE(m_db.LoadFile(""));
    EXPECT_FALSE(m_db.Load(u""));
    EXPECT_FALSE(m_db.LoadFile("../models/A"));   // a name is never a path
    EXPECT_FALSE(m_db.LoadFile("Missing"));
}

TEST_F(ModelDb, IsSupportedAsksTheGroupSupportFirst)
{
    put("M", R"({"ModelName":{"val":"M"},"DeviceInfo":{"Support":{"val":"1"}},
                 "QV-i":{"Vexa-Print":{"DRNX":{"val":"x","Support":{"val":"0"}}},
                         "NetworkPrinter":{"Count":{"val":"3"}}}})");
    ASSERT_TRUE(m_db.LoadFile("M"));
    EXPECT_TRUE(m_db.IsSupported(0x300));
    EXPECT_FALSE(m_db.IsSupported(0x501));    // its support entry says 0 although the entry exists
    EXPECT_TRUE(m_db.IsSupported(0x10600));   // no support entry: whether the key has one
    EXPECT_FALSE(m_db.IsSupported(0x700));

    put("M", R"({"ModelName":{"val":"M"},"DeviceInfo":{"Support":{"val":"0"}}})");
    ASSERT_TRUE(m_db.LoadFile("M"));
    EXPECT_FALSE(m_db.IsSupported(0x300));
}

TEST_F(ModelDb, BuffersAndConversions)
{
    put("M", R"({"ModelName":{"val":"M\u00e9d","opt":""},"DPI":{"val":"203dots","opt":"xy"},
                 "DeviceId":{"val":"abcd"}})");
    ASSERT_TRUE(m_db.LoadFile("M"));

    char16_t w[8];
    EXPECT_TRUE(m_db.GetStringW(modelkey::ModelName, w, 8, nullptr, 0));
    EXPECT_EQ(std::u16string(w), u"M\u00e9d");
    // As many characters as the buffer holds: refused and left empty.
    w[0] = u'z';
    EXPECT_FALSE(m_db.GetStringW(modelkey::ModelName, w, 3, nullptr, 0));
    EXPECT_EQ(w[0], 0);
    EXPECT_TRUE(m_db.GetStringW(modelkey::ModelName, w, 4, nullptr, 0));

    char a[8];
    char opt[4];
    EXPECT_FALSE(m_db.GetStringA(modelkey::DeviceId, a, 4, nullptr, 0));
    EXPECT_EQ(a[0], 0);
    EXPECT_TRUE(m_db.GetStringA(modelkey::DeviceId, a, 5, nullptr, 0));
    EXPECT_STREQ(a, "abcd");
    EXPECT_FALSE(m_db.GetStringA(modelkey::DeviceId, nullptr, 5, nullptr, 0));
    EXPECT_FALSE(m_db.GetStringA(modelkey::DeviceId, a, 0, nullptr, 0));
    EXPECT_FALSE(m_db.GetStringA(modelkey::Dpi, a, 8, opt, 2));   // the option does not fit
    EXPECT_EQ(opt[0], 0);

    int n = -1;
    EXPECT_TRUE(m_db.GetInt(modelkey::Dpi, &n, opt, 4));
    EXPECT_EQ(n, 203);
    EXPECT_STREQ(opt, "xy");
    EXPECT_FALSE(m_db.GetInt(modelkey::Dpi, nullptr, nullptr, 0));
    EXPECT_FALSE(m_db.GetInt(0x700, &n, nullptr, 0));

    EXPECT_TRUE(m_db.GetByPathA("DPI", a, 8, opt, 4));
    EXPECT_STREQ(a, "203dots");
    EXPECT_FALSE(m_db.GetByPathA("Nope", a, 8, opt, 4));
    EXPECT_EQ(a[0], 0);
}

TEST_F(ModelDb, ModelListIsReadOncePerFileVersion)
{
    put("Base", kBase);   // Support 0: hidden
    put("Derived", kDerived);
    put("Plain", R"({"ModelName":{"val":"Plain"}})");
    put("Broken", "{not json");
    ASSERT_TRUE(plat::writeFileAtomic(plat::joinPath(m_folder, "ModelInfo_Upper.JSON"), kDerived));
    ASSERT_TRUE(plat::writeFileAtomic(plat::joinPath(m_folder, "Other_X.json"), kDerived));
    ASSERT_TRUE(plat::writeFileAtomic(plat::joinPath(m_folder, "ModelInfo_.json"), kDerived));

    std::vector<std::string> list;
    ASSERT_TRUE(m_db.GetModelList(list));
    EXPECT_EQ(list, (std::vector<std::string>{"Derived", "Plain"}));
    size_t parsed = m_db.ParseCount();
    EXPECT_EQ(parsed, 4u);

    for (int port = 0; port < 5; ++port) {
        EXPECT_TRUE(m_db.IsModelAvailable(u"Derived"));
        EXPECT_FALSE(m_db.IsModelAvailable(u"Base"));
        EXPECT_FALSE(m_db.IsModelAvailable(u"derived"));
    }
    ASSERT_TRUE(m_db.LoadFile("Derived"));
    EXPECT_EQ(m_db.ParseCount(), parsed);

    // A changed file is read again.
    put("Plain", R"({"ModelName":{"val":"Plain"},"Support":{"val":"0"}})");
    struct utimbuf t {
        1000, 1000
    };
    ASSERT_EQ(utime(plat::joinPath(m_folder, "ModelInfo_Plain.json").c_str(), &t), 0);
    ASSERT_TRUE(m_db.GetModelList(list));
    EXPECT_EQ(list, (std::vector<std::string>{"Derived"}));
    EXPECT_EQ(m_db.ParseCount(), parsed + 1);

    m_db.SetFolder(plat::toUtf16(at("absent")));
    EXPECT_FALSE(m_db.GetModelList(list));
    EXPECT_TRUE(list.empty());
}

// The files delivered beside the program.
TEST(ShippedModels, SimulatedPrintersAndTheirBases)
{
    CModelInfoManager db;
    db.SetFolder(plat::toUtf16(POS_BIN_DIR));
    std::vector<std::string> list;
    ASSERT_TRUE(db.GetModelList(list));
    EXPECT_EQ(list, (std::vector<std::string>{"RC-58M", "RC-80T"}));

    ASSERT_TRUE(db.Load(u"RC-80T"));
    EXPECT_EQ(db.ChainLength(), 3u);
    struct Row {
        const char* model;
        DWORD key;
        const char* value;
    };
    const Row rows[] = {
        /* 0 */ {"RC-80T", modelkey::ModelName, "RC-80T"},
        /* 1 */ {"RC-80T", modelkey::Dpi, "203"},
        /* 2 */ {"RC-80T", 262, "576"},
        /* 3 */ {"RC-80T", 0x00000103, "576"},
        /* 4 */ {"RC-80T", 0x00000102, "420"},
        /* 5 */ {"RC-80T", modelkey::ModelNameDleDc4, "0"},
        /* 6 */ {"RC-80T", modelkey::Support, "1"},
        /* 7 */ {"RC-58M", 0x00000103, "384"},
        /* 8 */ {"RC-58M", 0x00000202, "32"},
        /* 9 */ {"RC-58M", modelkey::Dpi, "203"},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        ASSERT_TRUE(db.LoadFile(rows[i].model)) << "row " << i;
        std::string v;
        EXPECT_TRUE(db.GetById(rows[i].key, v, nullptr)) << "row " << i;
        EXPECT_EQ(v, rows[i].value) << "row " << i;
    }
    ASSERT_TRUE(db.LoadFile("RC-80T"));
    EXPECT_TRUE(db.IsSupported(modelkey::DeviceInfoSupport));
    EXPECT_TRUE(db.Exists("Support/RebootCheck"));
    EXPECT_TRUE(db.Exists("Interface/USB/Support"));
    EXPECT_FALSE(db.Exists("Interface/Bluetooth/Support"));
    ASSERT_TRUE(db.LoadFile("RC-58M"));
    EXPECT_TRUE(db.Exists("Interface/Bluetooth/Support"));
}

}   // namespace
