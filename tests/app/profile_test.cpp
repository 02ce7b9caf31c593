/*
 * Checks the INI-style profile helpers and the two readers built on them. Profile's static lookup,
 * update and parseInteger work on text held in memory. Settings reads and writes the startup
 * options, the fast-serial flag and a parameter password in config.cfg. ControllerDefinitions
 * reads controller models, ids and capabilities from a .ctl file written in either GBK or UTF-8.
 * One Settings object is kept while the test rewrites its file underneath it, so each read is
 * expected to see the file as it is on disk at that moment.
 */
#include "app/controller_definitions.h"
#include "app/profile.h"
#include "app/settings.h"
#include "model/text.h"
#include "test_support.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace ledsmith;

TEST(Profile, LookupIsCaseInsensitiveAndTrimmed) {
    // The text mixes CR LF endings, a ';' comment line, spaces around both key and value, and a
    // quoted value, so that trimming, quote removal and case folding are all exercised at once.
    const QString text = QStringLiteral("; comment\r\n[Setting]\r\n  Preview Mode = 2 \r\nlast_prj=\"/a b/c.led\"\r\n"
                                        "[other]\r\npreview mode=9\r\n");
    // A key that appears in two sections stays apart: "preview mode" gives 2 in [Setting] and 9 in
    // [other]. A missing key and a missing section both give found=false and an empty value.
    struct Case {
        const char* section;
        const char* key;
        bool found;
        const char* value;
    } cases[] = {{"setting", "preview mode", true, "2"},      {"SETTING", "PREVIEW MODE", true, "2"},
                 {"setting", "last_prj", true, "/a b/c.led"}, {"other", "preview mode", true, "9"},
                 {"setting", "auto clear", false, ""},        {"missing", "preview mode", false, ""}};
    // found starts out false on each pass, so a lookup that never sets it cannot pass a case that
    // expects true.
    for (const Case& c : cases) {
        bool found = false;
        const QString v = Profile::lookup(text, QString::fromUtf8(c.section), QString::fromUtf8(c.key), &found);
        EXPECT_EQ(found, c.found) << c.section << "/" << c.key;
        EXPECT_EQ(v, QString::fromUtf8(c.value)) << c.section << "/" << c.key;
    }
}

TEST(Profile, UpdateKeepsOtherLinesAndAppendsWhereNeeded) {
    const QString text = QStringLiteral("; keep me\n[setting]\nAuto Clear=0\n\n[other]\nx=1\n");
    // An existing key keeps its own spelling ("Auto Clear") and its place; only the text after '='
    // changes.
    EXPECT_EQ(Profile::update(text, QStringLiteral("SETTING"), QStringLiteral("auto clear"), QStringLiteral("1")),
              QStringLiteral("; keep me\n[setting]\nAuto Clear=1\n\n[other]\nx=1\n"));
    // A new key in an existing section goes after that section's last entry and before the blank
    // line that leads into [other], not at the end of the file.
    EXPECT_EQ(Profile::update(text, QStringLiteral("setting"), QStringLiteral("last_prj"), QStringLiteral("/p.led")),
              QStringLiteral("; keep me\n[setting]\nAuto Clear=0\nlast_prj=/p.led\n\n[other]\nx=1\n"));
    // A section that does not exist is appended at the end, after a blank line, holding only the
    // new key.
    EXPECT_EQ(Profile::update(text, QStringLiteral("new"), QStringLiteral("k"), QStringLiteral("v")),
              QStringLiteral("; keep me\n[setting]\nAuto Clear=0\n\n[other]\nx=1\n\n[new]\nk=v\n"));
    // Empty text gives just the section header and the key, each ending in LF.
    EXPECT_EQ(Profile::update(QString(), QStringLiteral("setting"), QStringLiteral("k"), QStringLiteral("v")),
              QStringLiteral("[setting]\nk=v\n"));
    // A CR LF file stays CR LF.
    EXPECT_EQ(Profile::update(QStringLiteral("[s]\r\na=1\r\n"), QStringLiteral("s"), QStringLiteral("a"),
                              QStringLiteral("2")),
              QStringLiteral("[s]\r\na=2\r\n"));
}

TEST(Profile, IntegersAndBooleans) {
    // parseInteger accepts surrounding spaces, a '$' or "0x" hex prefix ($1F is 31, 0x10 is 16)
    // and a sign. It refuses trailing letters, empty text and 99999999999, which is larger than
    // the largest int (2147483647).
    struct Case {
        const char* text;
        bool ok;
        int value;
    } cases[] = {{"12", true, 12},  {" -3 ", true, -3},  {"$1F", true, 31}, {"0x10", true, 16},
                 {"abc", false, 0}, {"12abc", false, 0}, {"", false, 0},    {"99999999999", false, 0}};
    for (const Case& c : cases) {
        int v = 0;
        EXPECT_EQ(Profile::parseInteger(QString::fromUtf8(c.text), &v), c.ok) << c.text;
        // The value is compared only for accepted text; the cases say nothing about what v holds
        // after a refusal.
        if (c.ok) {
            EXPECT_EQ(v, c.value) << c.text;
        }
    }
}

TEST(Settings, StartupDefaultsWritesAndPassword) {
    QTemporaryDir dir;
    const QString cfg = dir.filePath(QStringLiteral("config.cfg"));
    // The path names a file that does not exist yet, so the first reads must fall back to
    // defaults.
    Settings s(cfg);
    StartupSettings st = s.readStartup(); // no file at all
    EXPECT_EQ(st.previewMode, 0);
    EXPECT_FALSE(st.autoClear);
    EXPECT_FALSE(st.autoClose);
    EXPECT_TRUE(st.lastProject.isEmpty());
    EXPECT_FALSE(s.readFastSerial());

    // The file now holds a non-numeric preview mode, auto clear = 5 and an unknown key "mine" that
    // none of the later writes may drop.
    ASSERT_TRUE(test::writeAll(cfg, "[setting]\r\npreview mode=abc\r\nauto clear=5\r\nmine=keep\r\n"));
    EXPECT_FALSE(s.readFastSerial());
    ASSERT_TRUE(s.writeFastSerial(true));
    EXPECT_TRUE(s.readFastSerial());
    ASSERT_TRUE(s.writeFastSerial(false));
    EXPECT_FALSE(s.readFastSerial());
    st = s.readStartup();
    EXPECT_EQ(st.previewMode, 0); // letters read as 0
    EXPECT_TRUE(st.autoClear);    // any non-zero integer is true
    // The path holds non-ASCII characters and must come back unchanged.
    ASSERT_TRUE(s.writeLastProject(QStringLiteral("/home/op/节目.led")));
    // The reads below expect autoClear false and autoClose true, so the first argument sets auto
    // clear and the second sets auto close.
    ASSERT_TRUE(s.writeTransferOptions(false, true));
    st = s.readStartup();
    EXPECT_EQ(st.lastProject, QStringLiteral("/home/op/节目.led"));
    EXPECT_FALSE(st.autoClear);
    EXPECT_TRUE(st.autoClose);
    // A fresh Profile on the same file shows that the unknown key survived every write made
    // through Settings.
    EXPECT_EQ(Profile(cfg).readString(QStringLiteral("setting"), QStringLiteral("mine")), QStringLiteral("keep"));

    // The factory password, compared exactly; then a password of the operator's own.
    EXPECT_TRUE(s.checkParameterPassword(QStringLiteral("907")));
    // A trailing space is refused, so the check does not trim its input.
    EXPECT_FALSE(s.checkParameterPassword(QStringLiteral("907 ")));
    EXPECT_FALSE(s.checkParameterPassword(QString()));
    ASSERT_TRUE(s.setParameterPassword(QStringLiteral("4711")));
    EXPECT_TRUE(s.checkParameterPassword(QStringLiteral("4711")));
    // Once an own password is set, the factory one is refused.
    EXPECT_FALSE(s.checkParameterPassword(QStringLiteral("907")));
    EXPECT_FALSE(test::readAll(cfg).contains("4711")); // never stored in the clear
}

TEST(ControllerDefinitions, ReadsGbkAndUtf8Files) {
    QTemporaryDir dir;
    // [TYPE] declares three entries but entry 1 is empty, and [ID] holds both the name=id and the
    // id=name forms. [ZN-B] gives the model's capability keys.
    const QString text = QStringLiteral("[TYPE]\nc=3\n0=ZN-A\n1=\n2=ZN-B\ndefault=ZN-B\ndefault moudle=通用P10单红\n"
                                        "[ID]\nZN-A=170\n171=ZN-B\n"
                                        "[ZN-B]\nc=2\n0=0\n1=1024\n2=512\nw=9\np=4\nt=6\n");
    // The same content is written once as UTF-8 and once as GBK, and every expectation must hold
    // for both encodings.
    for (bool gbk : {false, true}) {
        const QString path = dir.filePath(gbk ? QStringLiteral("gbk.ctl") : QStringLiteral("utf8.ctl"));
        ASSERT_TRUE(test::writeAll(path, gbk ? toGbk(text) : text.toUtf8()));
        ControllerDefinitions defs(path);
        // The empty entry 1 is left out of the model list.
        EXPECT_EQ(defs.models(), (QStringList{QStringLiteral("ZN-A"), QStringLiteral("ZN-B")}));
        const ControllerDefaults d = defs.defaults();
        EXPECT_TRUE(d.present);
        EXPECT_EQ(d.model, QStringLiteral("ZN-B"));
        EXPECT_EQ(d.id, 162); // no ID entry for the default model
        EXPECT_EQ(d.module, QStringLiteral("通用P10单红"));
        EXPECT_EQ(defs.idOfModel(QStringLiteral("ZN-A")), 170);
        EXPECT_EQ(defs.modelOfId(171), QStringLiteral("ZN-B"));
        // An id with no entry gives the fixed fallback name rather than an empty string.
        EXPECT_EQ(defs.modelOfId(999), QStringLiteral("未知"));
        const ModelCapabilities caps = defs.capabilities(QStringLiteral("ZN-B"));
        // colorModes comes from c=2, windowKinds from t=6 and windowsPerProgram from p=4 in the
        // [ZN-B] section.
        EXPECT_EQ(caps.colorModes, 2);
        EXPECT_EQ(caps.windowKinds, 6);
        EXPECT_EQ(caps.windowKinds & (KindImageTextBit | KindClockBit), 6);
        EXPECT_EQ(caps.windowKinds & (KindSubtitleBit | KindDialBit), 0);
        EXPECT_EQ(caps.windowsPerProgram, 4);
        // The section's w=9 gives this text, with a slash after each connection name.
        EXPECT_EQ(ControllerDefinitions::connectionText(caps.connections), QStringLiteral("RS232/USB/"));
        // Both arrays start zeroed, so any cell that applyCapacities leaves alone reads as 0.
        int32_t w[3][17] = {}, h[3][17] = {};
        ControllerDefinitions::applyCapacities(caps, w, h);
        // The widths come from the section's numbered capacities (1=1024, 2=512). The file holds
        // no heights, so the heights checked below come from applyCapacities itself.
        EXPECT_EQ(w[0][1], 1024);
        EXPECT_EQ(w[2][2], 512);
        EXPECT_EQ(w[1][0], 0);
        EXPECT_EQ(h[0][2], 32);
        EXPECT_EQ(h[1][2], 16);
        EXPECT_EQ(h[2][2], 10);
    }
    // A missing file reads as defaults with present set to false.
    ControllerDefinitions missing(dir.filePath(QStringLiteral("none.ctl")));
    EXPECT_FALSE(missing.defaults().present);
}

TEST(ControllerDefinitions, ShippedFileHasTheDefaults) {
    // The definitions file shipped in the test data, not one written by the test.
    ControllerDefinitions defs(test::dataDir() + QStringLiteral("/led.ctl"));
    ASSERT_TRUE(defs.exists());
    const ControllerDefaults d = defs.defaults();
    EXPECT_EQ(d.model, QStringLiteral("ZN-4H8"));
    EXPECT_EQ(d.module, QStringLiteral("通用P10单红"));
    EXPECT_TRUE(defs.models().contains(QStringLiteral("RK-V7")));
}
