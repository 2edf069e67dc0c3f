#include "Language.h"

#include "XMLInifile.h"

#include <QCoreApplication>
#include <QStringList>
#include <QTranslator>
#include <memory>

namespace {

const QString OptionsSection = QStringLiteral("/Options");
const QString LanguageKey = QStringLiteral("Language");

// The catalogue compiled into the program from velmora_en.ts.
const QString EnglishCatalogue = QStringLiteral(":/i18n/velmora_en.qm");

std::unique_ptr<QTranslator>& InstalledTranslator() {
    static std::unique_ptr<QTranslator> translator;
    return translator;
}

} // namespace

QString LanguageSettingValue(Language language) {
    switch (language) {
    case Language::English:
        return QStringLiteral("en");
    case Language::Japanese:
        return QStringLiteral("ja");
    case Language::System:
        break;
    }
    return QStringLiteral("system");
}

Language LanguageOfSettingValue(const QString& value) {
    const QString name = value.trimmed().toLower();
    if (name == QLatin1String("en"))
        return Language::English;
    if (name == QLatin1String("ja"))
        return Language::Japanese;
    return Language::System;
}

Language ReadLanguage(const QString& settingsFile) {
    // Dropped without UpdateFile: the section OpenNode adds to a file without one stays out.
    TXMLIniFile store(settingsFile);
    store.OpenNode(OptionsSection, true);
    return LanguageOfSettingValue(store.ReadString(LanguageKey, QString()));
}

void WriteLanguage(const QString& settingsFile, Language language) {
    TXMLIniFile store(settingsFile);
    store.OpenNode(OptionsSection, true);
    store.WriteString(LanguageKey, LanguageSettingValue(language));
    store.CloseNode();
    store.UpdateFile();
}

bool ShowsOwnTexts(Language language, const QLocale& systemLocale) {
    switch (language) {
    case Language::English:
        return false;
    case Language::Japanese:
        return true;
    case Language::System:
        break;
    }
    // The desktop's language for messages (LANGUAGE, LC_MESSAGES), which may differ from the
    // one its numbers and dates follow.
    const QStringList languages = systemLocale.uiLanguages();
    const QLocale first = languages.isEmpty() ? systemLocale : QLocale(languages.first());
    return first.language() == QLocale::Japanese;
}

bool ApplyLanguage(Language language, const QLocale& systemLocale) {
    // The catalogue lives in a static library: its resource is registered by name.
    Q_INIT_RESOURCE(velmora_translations);
    std::unique_ptr<QTranslator>& installed = InstalledTranslator();
    if (installed) {
        QCoreApplication::removeTranslator(installed.get());
        installed.reset();
    }
    if (ShowsOwnTexts(language, systemLocale))
        return true;
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(EnglishCatalogue))
        return false;
    QCoreApplication::installTranslator(translator.get());
    installed = std::move(translator);
    return true;
}
