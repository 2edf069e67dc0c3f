// The operator's choice of language: how it is stored, what "System" follows, and which texts the
// application then shows.
#include "Language.h"
#include "TempFolder.h"
#include "XMLInifile.h"

#include <QCoreApplication>
#include <QDir>
#include <QLocale>
#include <gtest/gtest.h>

namespace {

// The texts a translated window shows for two of the program's own texts.
QString Shown(const char* context, const char* text) {
    // translate() gives the text back unchanged when no installed translator knows it, which is
    // what the cases with the program's own texts expect.
    return QCoreApplication::translate(context, text);
}

// Every test leaves the program's own texts chosen, as the test main does.
class LanguageTest : public ::testing::Test {
protected:
    // The chosen language holds for the whole process. The fixture is destroyed even after a
    // failed ASSERT, so an English catalogue cannot leak into the next test.
    ~LanguageTest() override { ApplyLanguage(Language::Japanese); }
    TempFolder Folder;
    QString SettingsFile() const { return QDir(Folder.Path()).filePath("Velmora.xml"); }
};

} // namespace

// Only System looks at the locale, and of the four tried only the Japanese one selects the
// program's own texts; "C" and German both lead to English.
TEST_F(LanguageTest, SystemFollowsTheLocaleAndAChoiceOverridesIt) {
    const struct {
        Language choice;
        const char* locale;
        bool ownTexts;
    } cases[] = {
        {Language::System, "ja_JP", true},   {Language::System, "en_US", false},
        {Language::System, "C", false},      {Language::System, "de_DE", false},
        {Language::English, "ja_JP", false}, {Language::English, "en_US", false},
        {Language::Japanese, "en_US", true}, {Language::Japanese, "C", true},
        {Language::Japanese, "ja_JP", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << LanguageSettingValue(c.choice).toStdString() << " under " << c.locale);
        const QLocale locale(QString::fromLatin1(c.locale));
        // The decision is checked before it is applied, so a failure shows whether the choice or
        // the loaded catalogue is wrong.
        EXPECT_EQ(ShowsOwnTexts(c.choice, locale), c.ownTexts);
        ASSERT_TRUE(ApplyLanguage(c.choice, locale));
        EXPECT_EQ(Shown("TOptions", "保存"), c.ownTexts ? QStringLiteral(u"保存") : "Save");
        EXPECT_EQ(Shown("TOptions", "取消し"), c.ownTexts ? QStringLiteral(u"取消し") : "Cancel");
        EXPECT_EQ(Shown("TfrmTrcv", "アドレスは、2桁の16進数で入力してください"),
                  c.ownTexts ? QStringLiteral(u"アドレスは、2桁の16進数で入力してください")
                             : "Enter the address as two hexadecimal digits.");
        // A text the program already writes in English reads the same in both.
        EXPECT_EQ(Shown("TTrackingWindow", "No satellite picked"), "No satellite picked");
    }
}

TEST_F(LanguageTest, ChoosingAgainReplacesTheCatalogueInsteadOfStackingIt) {
    ASSERT_TRUE(ApplyLanguage(Language::English));
    ASSERT_TRUE(ApplyLanguage(Language::English));
    ASSERT_TRUE(ApplyLanguage(Language::Japanese));
    // Two English calls, then one Japanese: if the second call had added a catalogue instead of
    // replacing the first, one would still answer with "Save".
    EXPECT_EQ(Shown("TOptions", "保存"), QStringLiteral(u"保存"));
}

TEST_F(LanguageTest, StoredUnderOptionsAndReadBack) {
    EXPECT_EQ(ReadLanguage(SettingsFile()), Language::System) << "no settings file yet";
    // System comes last because it is also what a missing file gives; here it has to replace a
    // stored "ja".
    for (Language language : {Language::English, Language::Japanese, Language::System}) {
        WriteLanguage(SettingsFile(), language);
        EXPECT_EQ(ReadLanguage(SettingsFile()), language);
    }
    WriteLanguage(SettingsFile(), Language::Japanese);
    // The round trip above would pass with any spelling. Reading the store directly pins the node
    // and the value, and the "<absent>" default shows up a value that was never written.
    TXMLIniFile store(SettingsFile());
    ASSERT_TRUE(store.OpenNode("/Options", false));
    EXPECT_EQ(store.ReadString("Language", "<absent>"), "ja");
}

// Letter case and surrounding blanks do not matter, and an unknown value such as "fr" falls back
// to System instead of failing.
TEST_F(LanguageTest, StoredValuesAreReadLeniently) {
    const struct {
        const char* stored;
        Language read;
    } cases[] = {
        {"en", Language::English},    {"EN", Language::English}, {" ja ", Language::Japanese},
        {"system", Language::System}, {"", Language::System},    {"fr", Language::System},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(LanguageOfSettingValue(QString::fromUtf8(c.stored)), c.read);
    }
}
