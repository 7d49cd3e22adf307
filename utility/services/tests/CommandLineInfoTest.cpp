// Switches of the command line and the values the reader hands out.
#include "utility/services/CommandLineInfo.h"
#include "platform/base/Strings.h"

#include <gtest/gtest.h>

namespace {

std::string u8(std::u16string_view s) { return plat::toUtf8(s); }

CExtCommandLineInfo parse(std::vector<std::u16string> args)
{
    CExtCommandLineInfo info;
    info.ParseArguments(args);
    return info;
}

TEST(CommandLine, RunModes)
{
    struct Row {
        const char16_t* arg;
        int mode;
        const char* modeFile;
        const char* modeC;
    };
    const Row rows[] = {
        /*  0*/ {u"/mZRW5_LOGO", 110, "", ""},
        /*  1*/ {u"/mZRW5", 100, "", ""},
        /*  2*/ {u"/mZRW5x", 0, "", ""},   // the ZRW words match whole
        /*  3*/ {u"/mZRW5_LOGOx", 0, "", ""},
        /*  4*/ {u"/mFCERT/tmp/a.dat", 7, "/tmp/a.dat", ""},   // not mode 6
        /*  5*/ {u"/mFCERT", 7, "", ""},
        /*  6*/ {u"/mL", 1, "", ""},
        /*  7*/ {u"/mLanything", 1, "", ""},
        /*  8*/ {u"-mS", 2, "", ""},
        /*  9*/ {u"/mR", 3, "", ""},
        /* 10*/ {u"/mF/tmp/b.dat", 6, "/tmp/b.dat", ""},
        /* 11*/ {u"/mCdesc.ini", 5, "", "desc.ini"},
        /* 12*/ {u"/m", 0, "", ""},
        /* 13*/ {u"/mX", 0, "", ""},
        /* 14*/ {u"/ml", 0, "", ""},        // letters are case-sensitive
        /* 15*/ {u"/MFCERTx", 0, "", ""},   // so is the switch
        /* 16*/ {u"mL", 0, "", ""},         // not a switch
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE("row " + std::to_string(i) + " " + u8(rows[i].arg));
        CExtCommandLineInfo info = parse({rows[i].arg});
        EXPECT_EQ(info.GetMode(), rows[i].mode);
        EXPECT_EQ(u8(info.GetModeFilePath()), rows[i].modeFile);
        EXPECT_EQ(u8(info.GetModeCText()), rows[i].modeC);
    }
}

TEST(CommandLine, OtherSwitches)
{
    struct Row {
        std::vector<std::u16string> args;
        int source;
        bool noSingleInstance;
        const char* port;
        const char* queue;
        const char* remote;
        const char* name;
    };
    const Row rows[] = {
        /* 0*/ {{u"/dZRW"}, 1, false, "", "", "", ""},
        /* 1*/ {{u"/dOPOS"}, 2, false, "", "", "", ""},
        /* 2*/ {{u"/dDuziruVirovi"}, 3, false, "", "", "", ""},
        /* 3*/ {{u"/dDiziRudovov"}, 4, false, "", "", "", ""},
        /* 4*/ {{u"/dZRWx"}, 0, false, "", "", "", ""},
        /* 5*/ {{u"/dopos"}, 0, false, "", "", "", ""},
        /* 6*/ {{u"/bM"}, 0, true, "", "", "", ""},
        /* 7*/ {{u"/bMore"}, 0, true, "", "", "", ""},
        /* 8*/ {{u"/bX"}, 0, false, "", "", "", ""},
        /* 9*/ {{u"/b"}, 0, false, "", "", "", ""},
        /*10*/
        {{u"/pWVNPRT001", u"-qQueue A", u"/r192.0.2.1"}, 0, false, "WVNPRT001", "Queue A", "192.0.2.1", ""},
        /*11*/ {{u"/nMRC-80T", u"/nMRC-58M"}, 0, false, "", "", "", "RC-58M"},   // the later one
        /*12*/ {{u"/nRC-80T"}, 0, false, "", "", "", ""},
        /*13*/ {{u"/", u"-", u"/x1", u"plain"}, 0, false, "", "", "", ""},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE("row " + std::to_string(i));
        CExtCommandLineInfo info = parse(rows[i].args);
        EXPECT_EQ(info.GetLaunchSource(), rows[i].source);
        EXPECT_EQ(info.IsNoSingleInstance(), rows[i].noSingleInstance);
        EXPECT_EQ(u8(info.GetPortText()), rows[i].port);
        EXPECT_EQ(u8(info.GetQueueText()), rows[i].queue);
        EXPECT_EQ(u8(info.GetRemotePortText()), rows[i].remote);
        EXPECT_EQ(u8(info.GetModelNameText()), rows[i].name);
        EXPECT_EQ(info.GetMode(), 0);
    }
}

TEST(CommandLine, GetValueSizesAndCopies)
{
    CExtCommandLineInfo info = parse({u"/pCOM1", u"/mFCERT/x.dat", u"/nMRC-80T"});
    unsigned n = 0;
    EXPECT_FALSE(info.GetValue(200, nullptr, &n));   // asks for the size
    EXPECT_EQ(n, 5u);
    char16_t buffer[8];
    n = 5;
    EXPECT_TRUE(info.GetValue(200, buffer, &n));
    EXPECT_EQ(u8(buffer), "COM1");
    n = 4;   // one short of the terminator
    EXPECT_FALSE(info.GetValue(200, buffer, &n));
    EXPECT_EQ(n, 5u);
    EXPECT_EQ(buffer[0], u'\0');   // cleared even when not copied
    n = 8;
    EXPECT_TRUE(info.GetValue(101, buffer, &n));
    EXPECT_EQ(u8(buffer), "/x.dat");
    n = 8;
    EXPECT_TRUE(info.GetValue(700, buffer, &n));
    EXPECT_EQ(u8(buffer), "RC-80T");

    // An empty /q text is copied; the other empty values are refused with the size untouched.
    CExtCommandLineInfo empty;
    n = 8;
    EXPECT_TRUE(empty.GetValue(300, buffer, &n));
    EXPECT_EQ(n, 1u);
    for (int id : {101, 200, 700, 999}) {
        n = 8;
        EXPECT_FALSE(empty.GetValue(id, buffer, &n)) << id;
        EXPECT_EQ(n, 8u) << id;
    }
    EXPECT_FALSE(empty.GetValue(200, buffer, nullptr));
}

TEST(CommandLine, OverlongValuesAreRefused)
{
    std::u16string longText(CExtCommandLineInfo::kMaxText + 1, u'a');
    std::u16string fitText(CExtCommandLineInfo::kMaxText, u'a');
    std::u16string longPath(CExtCommandLineInfo::kMaxModeFilePath + 1, u'p');
    CExtCommandLineInfo info = parse({u"/p" + fitText, u"/q" + longText, u"/mFCERT" + longPath});
    EXPECT_EQ(info.GetPortText().size(), fitText.size());
    EXPECT_TRUE(info.GetQueueText().empty());
    EXPECT_EQ(info.GetMode(), 0);
    EXPECT_TRUE(info.GetModeFilePath().empty());
}

// The class library's own parse feeds the reader.
TEST(CommandLine, ClassLibraryParse)
{
    CWinApp app;
    app.m_args = {CString(u"/mZRW5"), CString(u"file.ini"), CString(u"-pWVNPRT1")};
    CExtCommandLineInfo info;
    app.ParseCommandLine(info);
    EXPECT_EQ(info.GetMode(), 100);
    EXPECT_EQ(u8(info.GetPortText()), "WVNPRT1");
    EXPECT_TRUE(info.m_strFileName.IsEmpty());   // plain arguments are not the library's file name
}

}   // namespace
