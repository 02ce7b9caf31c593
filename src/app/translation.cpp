#include "app/translation.h"

#include "app/settings.h"

#include <QCoreApplication>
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
