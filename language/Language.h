#pragma once
// Which texts the operator reads: Velmora's own texts (Japanese where the program wrote them in
// Japanese, English elsewhere) or the English catalogue built beside them. "/Options"
// "Language" holds the choice; the program applies it once, at start.

#include <QLocale>
#include <QString>

enum class Language {
    System,   // English unless the desktop's language is Japanese
    English,  // the English catalogue
    Japanese, // the program's own texts, untranslated
};

// The value stored under "/Options" "Language" and back; anything unknown reads as System.
QString LanguageSettingValue(Language language);
Language LanguageOfSettingValue(const QString& value);

// "/Options" "Language" in the settings file; System when the file or the key is missing.
Language ReadLanguage(const QString& settingsFile);
void WriteLanguage(const QString& settingsFile, Language language);

// True when the choice shows the program's own texts: 日本語, or the system's choice under a
// Japanese locale.
bool ShowsOwnTexts(Language language, const QLocale& systemLocale);

// Installs the English catalogue on the application, or takes it away, as the choice asks.
// Returns false only when the English catalogue was wanted and could not be loaded.
bool ApplyLanguage(Language language, const QLocale& systemLocale = QLocale::system());
