// The .reg reader on small files: encodings, escapes, value types, deletions, letter case,
// and malformed lines reported with their line number.

#include "RegFile.h"
#include "Errors.h"

#include <QStringEncoder>
#include <gtest/gtest.h>
#include <optional>

namespace {

// The C++ source doubles each backslash, so the text is HKEY_CURRENT_USER\Software\CALSAT32. It
// names the same key as Block, so a case that looks here finds the values written after Block.
const QString Key = QStringLiteral("HKEY_CURRENT_USER\\Software\\CALSAT32");
const QByteArray V5 = "Windows Registry Editor Version 5.00\r\n\r\n";

// The encoder is not asked to write a byte order mark, so the two bytes FF FE are put in front by
// hand. The input is decoded as UTF-8 first, which lets cases with Japanese text be built from
// ordinary byte strings.
QByteArray Utf16LeWithBom(const QByteArray& utf8) {
    QStringEncoder encoder(QStringConverter::Utf16LE);
    return QByteArray("\xFF\xFE") + QByteArray(encoder.encode(QString::fromUtf8(utf8)));
}

// Expected outcome of reading one value: a text, or "exists but is not a string".
struct Expect {
    // Missing stands for a null result of FindValue. NotString demands a value that is there, so a
    // reader that dropped unfamiliar types would fail those cases.
    enum Kind { Text, NotString, Missing } What;
    QString Value;
};
// Decodes as UTF-8 to match the non-ASCII text in the cases; Latin-1 would turn each byte of "ふじ"
// into a character of its own.
Expect Str(const char* utf8) {
    return {Expect::Text, QString::fromUtf8(utf8)};
}
const Expect NotStr{Expect::NotString, {}};
const Expect Missing{Expect::Missing, {}};

struct ReadCase {
    const char* Title;
    QByteArray Content;
    QString Name; // value name; "" is the default value
    Expect Result;
    // Stands last and has a default, so a case can end after its expected result and still look in
    // Key.
    QString KeyPath = Key;
};

// GoogleTest finds this overload by the argument's namespace, so it has to stay beside ReadCase.
// Without it a failure would print the raw bytes of the struct instead of the title.
void PrintTo(const ReadCase& c, std::ostream* os) {
    *os << c.Title;
}

class RegFileRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(RegFileRead, ReadsValue) {
    const ReadCase& c = GetParam();
    // The document stays in a named variable while the pointer returned by FindValue is in use.
    const RegDocument doc = RegDocument::Parse(c.Content, QStringLiteral("test.reg"));
    const RegValue* value = doc.FindValue(c.KeyPath, c.Name);
    switch (c.Result.What) {
    case Expect::Missing:
        EXPECT_EQ(value, nullptr);
        break;
    case Expect::NotString:
        // ASSERT_NE leaves the test at once on null, so the dereference below is not reached. An
        // EXPECT here would carry on and crash.
        ASSERT_NE(value, nullptr);
        EXPECT_FALSE(value->IsString());
        break;
    case Expect::Text:
        ASSERT_NE(value, nullptr);
        EXPECT_TRUE(value->IsString());
        EXPECT_EQ(value->Text(), c.Result.Value);
        break;
    }
}

// Ends with its own line break, so values can be appended directly. Some cases add it twice to
// name the same key again.
const QByteArray Block = "[HKEY_CURRENT_USER\\Software\\CALSAT32]\r\n";

// Byte data depends on the header. Under version 5, 25,00,41,00,25,00,2d,00,32,00,00,00 is
// UTF-16LE: "%A%-2" and a terminating null that is not part of the text. Under REGEDIT4 the same
// kind of value has one byte per character, so 25,41,25,00 gives "%A%". The terminator may also be
// absent, as in 46,00,4F,00, which reads "FO". After a [-key] line the values that follow are
// ignored until another key is named, and naming a deleted key again does not bring its old values
// back.
INSTANTIATE_TEST_SUITE_P(
    Cases, RegFileRead,
    ::testing::Values(
        // Encodings and line ends.
        ReadCase{"utf8_lf",
                 "Windows Registry Editor Version 5.00\n\n"
                 "[HKEY_CURRENT_USER\\Software\\CALSAT32]\n\"Satellite\"=\"FO-29\"\n",
                 "Satellite", Str("FO-29")},
        ReadCase{"utf8_bom_crlf", "\xEF\xBB\xBF" + V5 + Block + "\"Satellite\"=\"FO-29\"\r\n",
                 "Satellite", Str("FO-29")},
        ReadCase{
            "utf16le_bom_crlf",
            Utf16LeWithBom(V5 + Block + "\"Satellite\"=\"ふじ-29\"\r\n\"RangeRate\"=\"1\"\r\n"),
            "Satellite", Str("ふじ-29")},
        ReadCase{"utf16le_last_line_unterminated",
                 Utf16LeWithBom(V5 + Block + "\"RangeRate\"=\"-12,5\""), "RangeRate", Str("-12,5")},
        ReadCase{"regedit4", "REGEDIT4\r\n\r\n" + Block + "\"Satellite\"=\"AO-7\"\r\n", "Satellite",
                 Str("AO-7")},
        // Escapes, the default value, layout freedom.
        ReadCase{"escapes", V5 + Block + R"("Satellite"="C:\\sat\\\"x\"")" + "\r\n", "Satellite",
                 Str(R"(C:\sat\"x")")},
        ReadCase{"escaped_quote_in_name", V5 + Block + R"("a\"b"="1")" + "\r\n", "a\"b", Str("1")},
        ReadCase{"wine_newline_escape", V5 + Block + R"("Satellite"="a\nb")" + "\r\n", "Satellite",
                 Str("a\nb")},
        ReadCase{"default_value", V5 + Block + "@=\"dflt\"\r\n", "", Str("dflt")},
        ReadCase{"comments_blanks_and_spaces",
                 V5 + "; exported\r\n  " + Block + "\t\"Satellite\" = \"FO-29\"  \r\n", "Satellite",
                 Str("FO-29")},
        ReadCase{"empty_string", V5 + Block + "\"Satellite\"=\"\"\r\n", "Satellite", Str("")},
        // Letter case of key paths and value names does not matter.
        ReadCase{"key_case",
                 V5 + "[hkey_current_user\\SOFTWARE\\calsat32]\r\n\"Satellite\"=\"X\"\r\n",
                 "satellite", Str("X")},
        // Expandable strings and hex(1) read as stored.
        ReadCase{"hex2_v5_continued",
                 V5 + Block +
                     "\"Satellite\"=hex(2):25,00,41,00,25,00,\\\r\n  2d,00,32,00,00,00\r\n",
                 "Satellite", Str("%A%-2")},
        ReadCase{"hex2_regedit4_ansi",
                 "REGEDIT4\r\n\r\n" + Block + "\"Satellite\"=hex(2):25,41,25,00\r\n", "Satellite",
                 Str("%A%")},
        ReadCase{"wine_str2", V5 + Block + "\"Satellite\"=str(2):\"%HOME%\\\\x\"\r\n", "Satellite",
                 Str("%HOME%\\x")},
        ReadCase{"hex1_v5", V5 + Block + "\"Satellite\"=hex(1):46,00,4f,00,00,00\r\n", "Satellite",
                 Str("FO")},
        ReadCase{"hex_upper_case_and_trailing_comma",
                 V5 + Block + "\"Satellite\"=HEX(2):46,00,4F,00,\r\n", "Satellite", Str("FO")},
        // Other types exist but are not strings.
        ReadCase{"dword", V5 + Block + "\"RangeRate\"=dword:0000002a\r\n", "RangeRate", NotStr},
        ReadCase{"binary", V5 + Block + "\"RangeRate\"=hex:01,02\r\n", "RangeRate", NotStr},
        ReadCase{"multi_sz", V5 + Block + "\"RangeRate\"=hex(7):41,00,00,00,00,00\r\n", "RangeRate",
                 NotStr},
        ReadCase{"qword", V5 + Block + "\"RangeRate\"=hex(b):01,00,00,00,00,00,00,00\r\n",
                 "RangeRate", NotStr},
        ReadCase{"empty_hex", V5 + Block + "\"RangeRate\"=hex:\r\n", "RangeRate", NotStr},
        // Later lines win; deletions.
        ReadCase{"later_value_wins",
                 V5 + Block + "\"Satellite\"=\"A\"\r\n" + Block + "\"SATELLITE\"=\"B\"\r\n",
                 "Satellite", Str("B")},
        ReadCase{"value_deleted", V5 + Block + "\"Satellite\"=\"A\"\r\n\"Satellite\"=-\r\n",
                 "Satellite", Missing},
        ReadCase{"parent_key_deleted",
                 V5 + Block +
                     "\"Satellite\"=\"A\"\r\n[-HKEY_CURRENT_USER\\Software]\r\n"
                     "\"Satellite\"=\"ignored\"\r\n",
                 "Satellite", Missing},
        ReadCase{"key_named_again_after_deletion",
                 V5 + Block +
                     "\"Satellite\"=\"A\"\r\n[-HKEY_CURRENT_USER\\Software\\CALSAT32]\r\n" + Block +
                     "\"RangeRate\"=\"1\"\r\n",
                 "Satellite", Missing},
        ReadCase{"deleting_a_sibling_keeps_the_key",
                 V5 + Block + "\"Satellite\"=\"A\"\r\n[-HKEY_CURRENT_USER\\Software\\CALSAT3]\r\n",
                 "Satellite", Str("A")},
        // Other roots are not HKEY_CURRENT_USER.
        ReadCase{"other_root",
                 V5 + "[HKEY_LOCAL_MACHINE\\Software\\CALSAT32]\r\n\"Satellite\"=\"A\"\r\n",
                 "Satellite", Missing}),
    [](const ::testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.Title); });

// Only Sub has a line of its own; CALSAT32 and Software exist because a named key lies below them.
// Matching goes by whole path parts, so "Soft" is not found although the text of the path begins
// with it.
TEST(RegFile, KeyExistsWhenNamedOrBelowANamedKey) {
    const RegDocument doc = RegDocument::Parse(
        V5 + "[HKEY_CURRENT_USER\\Software\\CALSAT32\\Sub]\r\n", QStringLiteral("t.reg"));
    const struct {
        const char* Path;
        bool Exists;
    } cases[] = {
        {"HKEY_CURRENT_USER\\Software\\CALSAT32\\Sub", true},
        {"HKEY_CURRENT_USER\\Software\\CALSAT32", true},
        {"hkey_current_user\\software", true},
        {"HKEY_CURRENT_USER\\Soft", false}, // a prefix of a name is not a key
        {"HKEY_CURRENT_USER\\Software\\CALSAT32\\Sub\\More", false},
        {"HKEY_CURRENT_USER\\Other", false},
    };
    // The path is added to the message because the rows share one expectation, and EXPECT lets the
    // rows after a failing one still run.
    for (const auto& c : cases)
        EXPECT_EQ(doc.KeyExists(QString::fromLatin1(c.Path)), c.Exists) << c.Path;
}

TEST(RegFile, FileWithoutTextIsEmptyRegistry) {
    for (const QByteArray& content : {QByteArray(), QByteArray("\xEF\xBB\xBF"),
                                      QByteArray("\xFF\xFE"), QByteArray("\r\n  \n")}) {
        const RegDocument doc = RegDocument::Parse(content, QStringLiteral("t.reg"));
        EXPECT_TRUE(doc.Keys().isEmpty());
    }
}

// REGEDIT4 gives one byte per character: 41,00 is "A", 42,00 is "B", and the last 00 ends the
// list. Each byte becomes two in the stored data, so 5 bytes grow to 10.
TEST(RegFile, RegeditFourMultiStringIsStoredAsUtf16) {
    // A rewrite as version 5 must keep the strings' meaning.
    const RegDocument doc = RegDocument::Parse(
        "REGEDIT4\r\n" + Block + "\"M\"=hex(7):41,00,42,00,00\r\n", QStringLiteral("t.reg"));
    const RegValue* value = doc.FindValue(Key, QStringLiteral("M"));
    ASSERT_NE(value, nullptr);
    // The length is given explicitly because the text holds zero bytes; without it QByteArray
    // would stop after "A".
    EXPECT_EQ(value->Data, QByteArray("A\0\0\0B\0\0\0\0\0", 10));
}

struct MalformedCase {
    const char* Title;
    QByteArray Content;
    // Counted from 1. For a value continued over several lines it is the line where the value
    // starts.
    int Line;
};

void PrintTo(const MalformedCase& c, std::ostream* os) {
    *os << c.Title;
}

class RegFileMalformed : public ::testing::TestWithParam<MalformedCase> {};

// Compares only the start of the message, up to the colon and space after the line number. The
// wording of the reason that follows may change without breaking a case.
TEST_P(RegFileMalformed, NamesFileAndLine) {
    const MalformedCase& c = GetParam();
    try {
        // The content is handed over directly, so no file needs to exist at this path; the name is
        // there to be found again in the message.
        RegDocument::Parse(c.Content, QStringLiteral("/cfg/velmora/HKEY_CURRENT_USER.reg"));
        // FAIL returns from the test, so input that parses without an error does not fall through
        // to the handler.
        FAIL() << "no error";
    } catch (const RegistryError& e) {
        const QString expected =
            QStringLiteral("The registry file \"/cfg/velmora/HKEY_CURRENT_USER.reg\" is "
                           "malformed at line %1: ")
                .arg(c.Line);
        EXPECT_TRUE(e.Message().startsWith(expected)) << e.Message().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RegFileMalformed,
    ::testing::Values(
        MalformedCase{"no_header", Block + "\"Satellite\"=\"A\"\r\n", 1},
        MalformedCase{"wrong_version", "Windows Registry Editor Version 4.00\r\n" + Block, 1},
        MalformedCase{"unquoted_name", V5 + Block + "Satellite=\"A\"\r\n", 4},
        MalformedCase{"unterminated_text", V5 + Block + "\"Satellite\"=\"A\r\n", 4},
        MalformedCase{"unknown_escape", V5 + Block + "\"Satellite\"=\"C:\\Temp\"\r\n", 4},
        MalformedCase{"missing_equals", V5 + Block + "\"Satellite\" \"A\"\r\n", 4},
        MalformedCase{"unquoted_data", V5 + Block + "\"Satellite\"=FO-29\r\n", 4},
        MalformedCase{"text_after_value", V5 + Block + "\"Satellite\"=\"A\" x\r\n", 4},
        MalformedCase{"value_before_key", V5 + "\"Satellite\"=\"A\"\r\n", 3},
        MalformedCase{"unknown_root", V5 + "[HKEY_NOWHERE\\x]\r\n", 3},
        MalformedCase{"empty_key_part", V5 + "[HKEY_CURRENT_USER\\a\\\\b]\r\n", 3},
        MalformedCase{"unclosed_key", V5 + "[HKEY_CURRENT_USER\\Software\r\n", 3},
        MalformedCase{"bad_dword", V5 + Block + "\"N\"=dword:123456789\r\n", 4},
        MalformedCase{"bad_hex_byte", V5 + Block + "\"N\"=hex:41,4g\r\n", 4},
        MalformedCase{"hex_byte_too_long", V5 + Block + "\"N\"=hex:414\r\n", 4},
        MalformedCase{"bad_type", V5 + Block + "\"N\"=hex(z):00\r\n", 4},
        MalformedCase{"continuation_at_end", V5 + Block + "\"N\"=hex:41,\\\r\n", 4},
        MalformedCase{"bad_byte_on_continued_line_names_value",
                      V5 + Block + "\"N\"=hex:41,\\\r\n  zz\r\n\"M\"=\"x\"\r\n", 4},
        MalformedCase{"line_after_continued_value_counted",
                      V5 + Block + "\"N\"=hex:41,\\\r\n  42\r\nbroken\r\n", 6},
        MalformedCase{"not_utf8", V5 + Block + "\"Satellite\"=\"\xff\xfe\x41\"\r\n", 4},
        MalformedCase{"utf16_big_endian", "\xFE\xFF\0W", 1},
        MalformedCase{"utf16_line_counted", Utf16LeWithBom(V5 + Block + "junk\r\n"), 4}),
    [](const ::testing::TestParamInfo<MalformedCase>& info) {
        // The title becomes part of the test's name, so titles must be unique within the suite and
        // use only letters, digits and underscores.
        return std::string(info.param.Title);
    });

} // namespace
