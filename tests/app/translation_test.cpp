// The English catalogue covers every marked text, agrees with it, and is what the programs load; the
// interface code leaves no Chinese text unmarked.
#include "app/translation.h"
#include "test_support.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTranslator>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

using namespace ledsmith;

namespace {

struct Entry {
    QString translation;
    QString type; // "", "unfinished", "vanished", "obsolete"
};
// Keyed by context + '\x1f' + source.
using Catalogue = QMap<QString, Entry>;

QString key(const QString& context, const QString& source) {
    return context + QChar(0x1f) + source;
}

Catalogue readTs(const QString& path, QString* error) {
    Catalogue out;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot open ") + path;
        return out;
    }
    QXmlStreamReader xml(&f);
    QString context, source;
    Entry entry;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            if (xml.name() == QLatin1String("name"))
                context = xml.readElementText();
            else if (xml.name() == QLatin1String("message"))
                entry = {}, source.clear();
            else if (xml.name() == QLatin1String("source"))
                source = xml.readElementText();
            else if (xml.name() == QLatin1String("translation")) {
                entry.type = xml.attributes().value(QLatin1String("type")).toString();
                entry.translation = xml.readElementText();
            }
        } else if (xml.isEndElement() && xml.name() == QLatin1String("message")) {
            out.insert(key(context, source), entry);
        }
    }
    if (xml.hasError())
        *error = path + QStringLiteral(": ") + xml.errorString();
    return out;
}

QString committedTs() {
    return test::sourceDir() + QStringLiteral("/translations/ledsmith_en.ts");
}

QStringList placeholders(const QString& s) {
    static const QRegularExpression re(QStringLiteral("%\\d+"));
    QStringList out;
    for (auto it = re.globalMatch(s); it.hasNext();)
        out << it.next().captured();
    out.sort();
    out.removeDuplicates();
    return out;
}

// Shown with the context, so a failure says where to look.
QString where(const QString& k) {
    QString s = k;
    return s.replace(QChar(0x1f), QStringLiteral(": "));
}

} // namespace

#ifdef LEDSMITH_LUPDATE
// What lupdate finds in the sources today, compared with the committed catalogue: a text added or
// changed without its English fails here (scripts/update-translations.sh brings the catalogue up to date).
TEST(Translation, EveryMarkedTextHasAFinishedEnglishTranslation) {
    QTemporaryDir dir;
    const QString fresh = dir.filePath(QStringLiteral("scan.ts"));
    QProcess lupdate;
    lupdate.setProcessChannelMode(QProcess::MergedChannels);
    lupdate.start(QStringLiteral(LEDSMITH_LUPDATE),
                  {QStringLiteral("-silent"), QStringLiteral("-locations"), QStringLiteral("none"),
                   QStringLiteral("-extensions"), QStringLiteral("cpp,h"), test::sourceDir() + QStringLiteral("/src"),
                   QStringLiteral("-ts"), fresh});
    ASSERT_TRUE(lupdate.waitForFinished(120000));
    ASSERT_EQ(lupdate.exitCode(), 0) << lupdate.readAll().constData();

    QString error;
    const Catalogue found = readTs(fresh, &error);
    ASSERT_TRUE(error.isEmpty()) << qPrintable(error);
    const Catalogue committed = readTs(committedTs(), &error);
    ASSERT_TRUE(error.isEmpty()) << qPrintable(error);
    ASSERT_GT(found.size(), 400); // the scan really saw the sources

    QStringList missing, unfinished, stale;
    for (auto it = found.cbegin(); it != found.cend(); ++it) {
        const auto c = committed.constFind(it.key());
        if (c == committed.cend())
            missing << where(it.key());
        else if (!c->type.isEmpty() || c->translation.trimmed().isEmpty())
            unfinished << where(it.key());
    }
    for (auto it = committed.cbegin(); it != committed.cend(); ++it)
        if (!found.contains(it.key()))
            stale << where(it.key());
    EXPECT_TRUE(missing.isEmpty()) << "not in translations/ledsmith_en.ts:\n" << qPrintable(missing.join(u'\n'));
    EXPECT_TRUE(unfinished.isEmpty()) << "no English yet:\n" << qPrintable(unfinished.join(u'\n'));
    EXPECT_TRUE(stale.isEmpty()) << "no longer in the sources:\n" << qPrintable(stale.join(u'\n'));
}
#endif

// A translation that drops or invents a %N, loses an accelerator or the space that joins it to the
// text around it shows the operator a broken message.
TEST(Translation, TranslationsKeepPlaceholdersAcceleratorsAndJoiningSpaces) {
    QString error;
    const Catalogue committed = readTs(committedTs(), &error);
    ASSERT_TRUE(error.isEmpty()) << qPrintable(error);
    for (auto it = committed.cbegin(); it != committed.cend(); ++it) {
        const QString source = it.key().section(QChar(0x1f), 1);
        const QString& en = it->translation;
        EXPECT_EQ(placeholders(source), placeholders(en)) << qPrintable(where(it.key()));
        if (source.contains(QRegularExpression(QStringLiteral("&[A-Za-z]")))) {
            EXPECT_TRUE(en.contains(QRegularExpression(QStringLiteral("&[^ ]")))) << qPrintable(where(it.key()));
        }
        if (source.startsWith(u' ')) {
            EXPECT_TRUE(en.startsWith(u' ')) << qPrintable(where(it.key()));
        }
        if (source.endsWith(u' ') || source.endsWith(u'\n')) {
            EXPECT_EQ(source.back(), en.isEmpty() ? QChar() : en.back()) << qPrintable(where(it.key()));
        }
        // No Chinese left in the English.
        EXPECT_FALSE(en.contains(QRegularExpression(QStringLiteral("[\\x{4e00}-\\x{9fff}]"))))
            << qPrintable(where(it.key()));
    }
}

// The editor's, player's and command line's own code: a Chinese string literal there is a text for
// people unless it is one of the few data texts (names written into files, font families), so it must
// sit inside tr(), QCoreApplication::translate or QT_TRANSLATE_NOOP.
TEST(Translation, InterfaceCodeLeavesNoChineseTextUnmarked) {
    const QSet<QString> data = {QStringLiteral("宋体"), QStringLiteral("显示屏1")};
    QStringList unmarked;
    int scanned = 0;
    for (const char* folder : {"src/ui", "src/player", "src/cli"}) {
        QDirIterator files(test::sourceDir() + u'/' + QLatin1String(folder),
                           {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString path = files.next();
            ++scanned;
            const QString text = QString::fromUtf8(test::readAll(path));
            // The code with comments dropped and every string literal replaced by S<n>.
            QString skeleton;
            QStringList literals;
            for (qsizetype i = 0; i < text.size();) {
                const QChar c = text[i];
                if (c == u'/' && i + 1 < text.size() && text[i + 1] == u'/') {
                    i = text.indexOf(u'\n', i);
                    if (i < 0)
                        break;
                } else if (c == u'/' && i + 1 < text.size() && text[i + 1] == u'*') {
                    i = text.indexOf(QLatin1String("*/"), i + 2);
                    if (i < 0)
                        break;
                    i += 2;
                } else if (c == u'"' && i > 0 && text[i - 1] == u'R') {
                    // A raw string: the command line's English help pages.
                    i = text.indexOf(QLatin1String(")\""), i);
                    if (i < 0)
                        break;
                    skeleton += QStringLiteral(" S%1 ").arg(literals.size());
                    literals << QString();
                    i += 2;
                } else if (c == u'"' || c == u'\'') {
                    qsizetype j = i + 1;
                    while (j < text.size() && text[j] != c)
                        j += text[j] == u'\\' ? 2 : 1;
                    if (c == u'"') {
                        skeleton += QStringLiteral(" S%1 ").arg(literals.size());
                        literals << text.mid(i + 1, j - i - 1);
                    }
                    i = j + 1;
                } else {
                    skeleton += c;
                    ++i;
                }
            }
            for (qsizetype n = 0; n < literals.size(); ++n) {
                const QString& s = literals[n];
                if (!s.contains(QRegularExpression(QStringLiteral("[\\x{3000}-\\x{9fff}\\x{ff00}-\\x{ffef}]"))) ||
                    data.contains(s))
                    continue;
                const QRegularExpression marked(
                    QStringLiteral(
                        "(\\btr\\s*\\(\\s*|(translate|QT_TRANSLATE_NOOP)\\s*\\(\\s*S\\d+\\s*,\\s*)(S\\d+\\s*)*S%1 ")
                        .arg(n));
                if (!skeleton.contains(marked))
                    unmarked << QDir(test::sourceDir()).relativeFilePath(path) + QStringLiteral(": ") + s;
            }
        }
    }
    ASSERT_GT(scanned, 40); // the scan really saw the sources
    EXPECT_TRUE(unmarked.isEmpty()) << "Chinese text not marked for translation:\n" << qPrintable(unmarked.join(u'\n'));
}

// LEDSMITH_LANG wins over config.cfg's "language", which wins over the locale; anything else
// than zh/en in either is passed over.
TEST(Translation, LanguageComesFromTheVariableThenTheSettingThenTheLocale) {
    QTemporaryDir dir;
    const QString config = dir.filePath(QStringLiteral("config.cfg"));
    const QByteArray saved = qgetenv("LEDSMITH_LANG");
    struct Case {
        const char* variable; // nullptr: unset
        const char* setting;  // nullptr: no key
        const char* expected; // nullptr: whatever the locale says
    } cases[] = {{"en", "zh", "en"},      {"zh", "en", "zh"}, {"EN_us", nullptr, "en"}, {nullptr, "en", "en"},
                 {nullptr, " Zh ", "zh"}, {"fr", "en", "en"}, {"", "zh_CN", "zh"},      {nullptr, "klingon", nullptr}};
    const QString byLocale = [&] {
        qunsetenv("LEDSMITH_LANG");
        return chooseLanguage({});
    }();
    EXPECT_TRUE(byLocale == QLatin1String("zh") || byLocale == QLatin1String("en"));
    for (const Case& c : cases) {
        if (c.variable)
            qputenv("LEDSMITH_LANG", c.variable);
        else
            qunsetenv("LEDSMITH_LANG");
        QFile::remove(config);
        if (c.setting)
            test::writeAll(config, QByteArray("[setting]\nlanguage=") + c.setting + "\n");
        EXPECT_EQ(chooseLanguage(config), c.expected ? QString::fromLatin1(c.expected) : byLocale)
            << (c.variable ? c.variable : "-") << " / " << (c.setting ? c.setting : "-");
    }
    qputenv("LEDSMITH_LANG", saved);
}

// The catalogue is built into the program: English replaces the texts, Chinese takes it out again.
TEST(Translation, TheBuiltInCatalogueSwitchesTheTexts) {
    const char* context = "MainActions";
    ASSERT_TRUE(installTranslation(QStringLiteral("en")));
    EXPECT_EQ(QCoreApplication::translate(context, "新建"), QStringLiteral("New"));
    EXPECT_EQ(QCoreApplication::translate("Editing", "请先创建节目!"),
              QStringLiteral("Please create a program first!"));
    // Installing again replaces rather than stacks.
    ASSERT_TRUE(installTranslation(QStringLiteral("en")));
    EXPECT_EQ(QCoreApplication::instance()->findChildren<QTranslator*>().size(), 1);
    EXPECT_TRUE(installTranslation(QStringLiteral("zh")));
    EXPECT_EQ(QCoreApplication::translate(context, "新建"), QStringLiteral("新建"));
    EXPECT_FALSE(installTranslation(QStringLiteral("fr")));
    EXPECT_EQ(QCoreApplication::translate(context, "新建"), QStringLiteral("新建"));
}
