// Reading version-resource strings, from resources handed in by the test and from the resource
// the program is built with.

#include "Errors.h"
#include "ExecutableFile.h"
#include "ShownTexts.h"
#include "TempFolder.h"
#include "VersionInfo.h"
#include "VersionResource.h"

#include <gtest/gtest.h>

namespace {

// Feeds GetVersionInfoValue hand-made resources through a replaceable provider and checks which
// string it picks, when it leaves the caller's text alone and when it throws. The provider answers
// for this one path with the fixture's Resource, which a test fills before it reads; other paths
// have no resource. The last test stands outside the fixture and reads the resource built into the
// program.
const QString FileWithResource = QStringLiteral("C:/Program Files/Other/other.exe");

class VersionInfoTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The lambda looks at Resource when it is called, so a test may fill or change it after
        // SetUp. It holds a pointer to the fixture, which ends with the test: TearDown has to take
        // it out again.
        SetVersionResourceProvider([this](const QString& file) -> std::optional<VersionResource> {
            if (file == FileWithResource)
                return Resource;
            return std::nullopt;
        });
    }
    void TearDown() override { SetVersionResourceProvider(nullptr); }

    // The value read for Key, starting from "unchanged".
    QString Read(int Key) {
        // The marker tells "nothing was written" from "an empty string was written", which an
        // empty start could not.
        QString value = QStringLiteral("unchanged");
        GetVersionInfoValue(FileWithResource, Key, value);
        return value;
    }

    VersionResource Resource;
};

TEST_F(VersionInfoTest, EveryKeyReadsItsStandardName) {
    const char* names[] = {"Comments",     "CompanyName",    "FileDescription", "FileVersion",
                           "InternalName", "LegalCopyright", "LegalTrademarks", "OriginalFilename",
                           "PrivateBuild", "ProductName",    "ProductVersion",  "SpecialBuild"};
    // The low word is the language and the high word the code page, while a block name puts the
    // language first: 0x04B00411 is looked up as "041104B0".
    Resource.Translations << 0x04B00411u;
    for (const char* name : names)
        Resource.Strings.insert(QStringLiteral("\\StringFileInfo\\041104B0\\") + name,
                                QStringLiteral("value of ") + name);
    // A key is an index into `names`, so the array's order is part of the check. The valid keys
    // are 0 to 11, and every string is present, so 12 and -1 fail for the key alone.
    for (int key = 0; key < 12; ++key)
        EXPECT_EQ(Read(key), QStringLiteral("value of ") + names[key]) << key;
    EXPECT_THROW(Read(12), Error);
    EXPECT_THROW(Read(-1), Error);
}

TEST_F(VersionInfoTest, OnlyTheFirstTranslationIsLookedUp) {
    // Language 0409, code page 04E4 first; the Japanese table second.
    Resource.Translations << 0x04E40409u << 0x04B00411u;
    Resource.Strings.insert("\\StringFileInfo\\040904E4\\ProductName", "English name");
    Resource.Strings.insert("\\StringFileInfo\\041104B0\\ProductName", "Japanese name");
    Resource.Strings.insert("\\StringFileInfo\\041104B0\\CompanyName", "only in Japanese");
    EXPECT_EQ(Read(VersionKey::ProductName), "English name");
    // The string exists, but only under the second translation: a miss in the first table does not
    // fall back to the next.
    EXPECT_EQ(Read(VersionKey::CompanyName), "unchanged");
}

TEST_F(VersionInfoTest, BlockNamesMatchInAnyLetterCase) {
    Resource.Translations << 0x04E40409u;
    // The translation gives 040904E4 with capitals, while the stored name is all lower case.
    Resource.Strings.insert("\\StringFileInfo\\040904e4\\productname", "found");
    EXPECT_EQ(Read(VersionKey::ProductName), "found");
}

TEST_F(VersionInfoTest, ValueEndsAtItsTerminatingZero) {
    Resource.Translations << 0x04B00411u;
    Resource.Strings.insert("\\StringFileInfo\\041104B0\\FileVersion",
                            QStringLiteral("1.0.0") + QChar(0) + QStringLiteral("junk"));
    Resource.Strings.insert("\\StringFileInfo\\041104B0\\Comments", "");
    EXPECT_EQ(Read(VersionKey::FileVersion), "1.0.0");
    // An empty string is no value.
    EXPECT_EQ(Read(VersionKey::Comments), "unchanged");
}

TEST_F(VersionInfoTest, FailureCases) {
    // No resource at all.
    QString value = QStringLiteral("unchanged");
    // The provider returns nullopt for this path. That is no error: the call returns and leaves
    // the value as it was.
    GetVersionInfoValue(QStringLiteral("/elsewhere/tool"), VersionKey::ProductName, value);
    EXPECT_EQ(value, "unchanged");

    // A string that is not there.
    Resource.Translations << 0x04B00411u;
    EXPECT_EQ(Read(VersionKey::SpecialBuild), "unchanged");

    // No translation table.
    Resource.Translations.clear();
    // The string is there, so what fails is the empty translation table, without which no block
    // name can be formed. Unlike a missing string, this throws.
    Resource.Strings.insert("\\StringFileInfo\\041104B0\\ProductName", "unreachable");
    try {
        Read(VersionKey::ProductName);
        ADD_FAILURE() << "no error";
    } catch (const Error& e) {
        // The text is Japanese because main applies that language before the tests run.
        EXPECT_EQ(e.Message(), QStringLiteral(u"情報の取得に失敗しました"));
    }
}

TEST_F(VersionInfoTest, EnglishChosenTheFailureReadsInEnglish) {
    // Has to live until the message has been compared, since the wording depends on the language
    // chosen.
    EnglishChosen english;
    Resource.Strings.insert("\\StringFileInfo\\041104B0\\ProductName", "unreachable");
    try {
        Read(VersionKey::ProductName);
        ADD_FAILURE() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(e.Message(), "The version information could not be read.");
    }
}

TEST(BuiltInVersionResource, BelongsToTheRunningProgramOnly) {
    TempFolder folder;
    QString value;
    GetVersionInfoValue(ExecutableFile(), VersionKey::ProductName, value);
    EXPECT_EQ(value.toStdString(), EXPECTED_PRODUCT_NAME);
    QString other = QStringLiteral("unchanged");
    // Only the path is asked about; nothing is written there. The built-in resource must not be
    // handed out for a file other than the running program.
    GetVersionInfoValue(folder.File("Satellite.xml"), VersionKey::ProductName, other);
    EXPECT_EQ(other, "unchanged");
}

} // namespace
