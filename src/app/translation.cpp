#include "app/translation.h"

#include "app/settings.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace ledsmith {

namespace {

// "zh"/"en" from a setting or variable; empty for anything else so the next source decides.
QString normalise(QString value) {
    value = value.trimmed().toLower();
    if (value.startsWith(QLatin1String("zh")))
        return QStringLiteral("zh");
    if (value.startsWith(QLatin1String("en")))
        return QStringLiteral("en");
    return {};
}

// Qt's own texts (the buttons of its dialogs and message boxes, the file chooser, its error texts)
// in Chinese, from the catalogues Debian ships in qt6-translations-l10n. Without them Qt stays English.
// The locale Qt formats with (dates and file types in the file chooser) follows the same choice.
void installQtTranslations(const QString& language) {
    const QLocale system = QLocale::system();
    if (language == QLatin1String("zh"))
        QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    else if (system.language() == QLocale::Chinese || system.language() == QLocale::C)
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    else
        QLocale::setDefault(system);
    QCoreApplication* app = QCoreApplication::instance();
    const QString name = QStringLiteral("ledsmith_qt_translator");
    const QList<QTranslator*> old = app->findChildren<QTranslator*>(name, Qt::FindDirectChildrenOnly);
    qDeleteAll(old);
    if (language != QLatin1String("zh"))
        return; // Qt's texts are English of themselves
    const QString dir = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    for (const QString& catalogue : {QStringLiteral("qtbase"), QStringLiteral("qtserialport")}) {
        auto* translator = new QTranslator(app);
        translator->setObjectName(name);
        if (translator->load(QLocale(QLocale::Chinese, QLocale::China), catalogue, QStringLiteral("_"), dir))
            QCoreApplication::installTranslator(translator);
        else
            delete translator;
    }
}

} // namespace

QString chooseLanguage(const QString& configPath) {
    if (QString v = normalise(qEnvironmentVariable("LEDSMITH_LANG")); !v.isEmpty())
        return v;
    if (!configPath.isEmpty())
        if (QString v = normalise(Settings(configPath).readLanguage()); !v.isEmpty())
            return v;
    const QLocale system = QLocale::system();
    if (system.language() == QLocale::Chinese || system.language() == QLocale::C)
        return QStringLiteral("zh");
    return QStringLiteral("en");
}

bool installTranslation(const QString& language) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return false;
    // One catalogue at a time: a second call replaces the first, "zh" removes it.
    const QString name = QStringLiteral("ledsmith_translator");
    delete app->findChild<QTranslator*>(name, Qt::FindDirectChildrenOnly);
    installQtTranslations(language);
    if (language != QLatin1String("en"))
        return language == QLatin1String("zh");
    // Owned by the application object, so it lives exactly as long as the texts it serves.
    auto* translator = new QTranslator(app);
    translator->setObjectName(name);
    if (!translator->load(QStringLiteral(":/i18n/ledsmith_en.qm"))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

QString setUpLanguage(const QString& configPath) {
    const QString language = chooseLanguage(configPath);
    installTranslation(language);
    return language;
}

} // namespace ledsmith
