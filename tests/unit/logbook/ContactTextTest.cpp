// What a contact's text gives the logbook: the call sign (first word only), the reports, a
// locator, and the rest as the comment.
#include "ContactText.h"

#include <gtest/gtest.h>

namespace {

struct TextCase {
    const char* Text;
    const char* Call;
    const char* Sent;
    const char* Received;
    const char* Locator;
    const char* Comment;
};

class ContactTexts : public ::testing::TestWithParam<TextCase> {};

TEST_P(ContactTexts, GiveTheirFields) {
    const TextCase& c = GetParam();
    const ContactText t = ParseContactText(QString::fromUtf8(c.Text));
    EXPECT_EQ(t.Call.toStdString(), c.Call);
    EXPECT_EQ(t.RstSent.toStdString(), c.Sent);
    EXPECT_EQ(t.RstRcvd.toStdString(), c.Received);
    EXPECT_EQ(t.Locator.toStdString(), c.Locator);
    EXPECT_EQ(t.Comment.toStdString(), c.Comment);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ContactTexts,
    ::testing::Values(
        // Call sign forms: plain, with a digit first, portable either way.
        TextCase{"JA1ABC", "JA1ABC", "", "", "", ""},
        TextCase{"7K1XYZ 59", "7K1XYZ", "59", "", "", ""},
        TextCase{"JA1ABC/1 57 55", "JA1ABC/1", "57", "55", "", ""},
        TextCase{"DL/JA1ABC 599 579", "DL/JA1ABC", "599", "579", "", ""},
        TextCase{"ja1abc/p", "JA1ABC/P", "", "", "", ""},
        // Not call signs: the record gets none, the word stays in the comment.
        TextCase{"59 JA1ABC", "", "59", "", "", "JA1ABC"}, TextCase{"QRZ?", "", "", "", "", "QRZ?"},
        TextCase{"CQ 59", "", "59", "", "", "CQ"},
        TextCase{"JA1ABC/1/P 59", "", "59", "", "", "JA1ABC/1/P"},
        TextCase{"JA1/ 59", "", "59", "", "", "JA1/"},
        TextCase{"JA1-ABC", "", "", "", "", "JA1-ABC"},
        TextCase{"ＪＡ１ＡＢＣ", "", "", "", "", "ＪＡ１ＡＢＣ"},
        // Reports: the first sent, the second received, later ones and non-reports comment.
        TextCase{"JA1ABC 59 57 55", "JA1ABC", "59", "57", "", "55"},
        TextCase{"JA1ABC 73", "JA1ABC", "", "", "", "73"},
        TextCase{"JA1ABC 100 5999 5", "JA1ABC", "", "", "", "100 5999 5"},
        TextCase{"JA1ABC 5NN 599", "JA1ABC", "599", "", "", "5NN"},
        // Locators of 4 to 10 characters, in their regular case; the first one only.
        TextCase{"JA1ABC PM95", "JA1ABC", "", "", "PM95", ""},
        TextCase{"JA1ABC 59 PM95VQ", "JA1ABC", "59", "", "PM95vq", ""},
        TextCase{"JA1ABC jn58td25", "JA1ABC", "", "", "JN58td25", ""},
        TextCase{"JA1ABC JN58TD25XA QM05", "JA1ABC", "", "", "JN58td25xa", "QM05"},
        TextCase{"JA1ABC SS95 PM9", "JA1ABC", "", "", "", "SS95 PM9"},
        // Free text keeps its order; blanks of any kind and number separate words.
        TextCase{"  JA1ABC\t59  TNX FER  QSO ", "JA1ABC", "59", "", "", "TNX FER QSO"},
        TextCase{"JA1ABC 59 ありがとう", "JA1ABC", "59", "", "", "ありがとう"}));

} // namespace
