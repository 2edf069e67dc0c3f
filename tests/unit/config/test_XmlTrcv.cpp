// The catalogue views read through to small catalogue fragments written to a temporary folder.

#include "Errors.h"
#include "TempFolder.h"
#include "XmlTrcv.h"

#include <gtest/gtest.h>

namespace {

class CatalogueTest : public ::testing::Test {
protected:
    // The file name is fixed, so a second Load in one test overwrites the file of the first.
    // Catalogues already loaded are not affected, since their views read from memory.
    std::shared_ptr<IXMLTransceiversType> Load(const QByteArray& xml) {
        Folder.Write(QStringLiteral("Transceiver.xml"), xml);
        return LoadTransceiverCatalogue(Folder.File(QStringLiteral("Transceiver.xml")));
    }
    // The catalogue, maker and collection are temporaries that are gone when this returns. The
    // model can be used afterwards only because a view keeps its document alive. The body is
    // inserted as raw XML, so a test can pass malformed values as well as good ones.
    std::shared_ptr<IXMLModelType> FirstModel(const QByteArray& modelBody) {
        return Load("<Transceivers><Maker Id='M'><Model Id='X'>" + modelBody +
                    "</Model></Maker></Transceivers>")
            ->Maker(0)
            ->Model()
            ->Items(0);
    }
    // GoogleTest builds a new fixture for each test, so each one starts with an empty folder of
    // its own.
    TempFolder Folder;
};

TEST_F(CatalogueTest, ReadsEveryItemOfMakerAndModel) {
    // Maker and model hold different values for the items they share, 1200 against 2400 for
    // BaudRate for instance, so reading from the wrong level shows. The XML declaration follows
    // the opening bracket directly because nothing may stand before it, not even a line break.
    // SrartBit is the element's name as the reader expects it, so the spelling has to match on
    // both sides.
    auto catalogue = Load(R"(<?xml version="1.0" encoding="UTF-8"?>
<Transceivers>
  <Maker Id="YAESU">
    <Comment>Maker comment</Comment>
    <BaudRate>1200</BaudRate><DataBit>7</DataBit><Parity>Odd</Parity><SrartBit>1</SrartBit>
    <StopBit>1.5</StopBit><FlowControl>Software</FlowControl><Command>M-CMD</Command>
    <Model Id="FT-2000">
      <Command>CAT</Command><Comment><![CDATA[a <b> & c]]></Comment>
      <Address>5C</Address><BaudRate>2400</BaudRate><DataBit>8</DataBit><Parity>None</Parity>
      <SrartBit>0</SrartBit><StopBit>2</StopBit><FlowControl>Hardware</FlowControl>
      <Delimiter>;</Delimiter><Hamlib>1001</Hamlib>
      <BaudRateS><BaudRate>4800</BaudRate><BaudRate>38400</BaudRate></BaudRateS>
    </Model>
  </Maker>
</Transceivers>)");
    ASSERT_EQ(catalogue->Count(), 1);
    auto maker = catalogue->Maker(0);
    EXPECT_EQ(maker->Id(), "YAESU");
    EXPECT_EQ(maker->BaudRate(), "1200");
    EXPECT_EQ(maker->DataBit(), "7");
    EXPECT_EQ(maker->Parity(), "Odd");
    EXPECT_EQ(maker->SrartBit(), "1");
    EXPECT_EQ(maker->StopBit(), "1.5");
    EXPECT_EQ(maker->FlowControl(), "Software");
    EXPECT_EQ(maker->Command(), "M-CMD");
    EXPECT_EQ(maker->Comment(), "Maker comment");

    ASSERT_EQ(maker->Model()->Count(), 1);
    auto model = maker->Model()->Items(0);
    EXPECT_EQ(model->Id(), "FT-2000");
    EXPECT_EQ(model->Address(), "5C");
    // The model's own BaudRate, not one of those nested in BaudRateS: only direct children count.
    EXPECT_EQ(model->BaudRate(), "2400");
    EXPECT_EQ(model->DataBit(), "8");
    EXPECT_EQ(model->Parity(), "None");
    EXPECT_EQ(model->SrartBit(), "0");
    EXPECT_EQ(model->StopBit(), "2");
    EXPECT_EQ(model->FlowControl(), "Hardware");
    EXPECT_EQ(model->Delimiter(), ";");
    EXPECT_EQ(model->Command(), "CAT");
    // Inside CDATA "<b>" and "&" are plain characters, so they arrive unchanged.
    EXPECT_EQ(model->Comment(), "a <b> & c");
    EXPECT_EQ(model->Hamlib(), "1001");
    auto rates = model->BaudRateS();
    // An assertion rather than an expectation, because an index outside the collection throws and
    // would hide the wrong count.
    ASSERT_EQ(rates->Count(), 2);
    EXPECT_EQ(rates->BaudRate(0), "4800");
    EXPECT_EQ(rates->BaudRate(1), "38400");
}

TEST_F(CatalogueTest, AbsentAndEmptyItemsReadAsEmptyText) {
    // The fragment covers several kinds of absence: no Id attribute, no element, an empty element,
    // and a rate list that is missing (A), empty (B) or filled with something else (C). The
    // maker's DataBit of 8 is there to show that model A does not take it over.
    auto catalogue = Load("<Transceivers><Maker><DataBit>8</DataBit>"
                          "<Model Id='A'><Parity/></Model>"
                          "<Model Id='B'><BaudRateS/></Model>"
                          "<Model Id='C'><BaudRateS><Other>1</Other></BaudRateS></Model>"
                          "</Maker></Transceivers>");
    auto maker = catalogue->Maker(0);
    EXPECT_EQ(maker->Id(), "");
    EXPECT_EQ(maker->Comment(), "");
    auto models = maker->Model();
    auto a = models->Items(0);
    // A model never inherits its maker's value.
    EXPECT_EQ(a->DataBit(), "");
    EXPECT_EQ(a->Parity(), "");
    EXPECT_EQ(a->Delimiter(), "");
    EXPECT_EQ(a->Hamlib(), "");
    // BaudRateS gives a usable view even where the element is missing, so callers can ask for its
    // Count without a null check.
    for (int i = 0; i < models->Count(); ++i)
        EXPECT_EQ(models->Items(i)->BaudRateS()->Count(), 0)
            << models->Items(i)->Id().toStdString();
}

TEST_F(CatalogueTest, CollectionsCountOnlyTheirItemsInDocumentOrder) {
    // Comments, loose text and the Vendor element take up no index: the three makers are 0, 1 and
    // 2. In the same way the Note between m1 and m2 leaves m2 at index 1.
    auto catalogue = Load("<Transceivers>\n"
                          "  <!-- first -->\n"
                          "  <Maker Id='ICOM'/>\n"
                          "  <Vendor Id='not a maker'/>\n"
                          "  text between\n"
                          "  <Maker Id='YAESU'><Model Id='m1'/><Note/><Model Id='m2'/></Maker>\n"
                          "  <!-- second -->\n"
                          "  <Maker Id='ICOM'><DataBit>7</DataBit></Maker>\n"
                          "</Transceivers>");
    ASSERT_EQ(catalogue->Count(), 3);
    EXPECT_EQ(catalogue->Maker(0)->Id(), "ICOM");
    EXPECT_EQ(catalogue->Maker(1)->Id(), "YAESU");
    // Duplicate names stay separate entries, each with its own items.
    EXPECT_EQ(catalogue->Maker(2)->Id(), "ICOM");
    // The two ICOM entries are told apart by DataBit, which only the second has; merging them
    // would give "7" for both.
    EXPECT_EQ(catalogue->Maker(0)->DataBit(), "");
    EXPECT_EQ(catalogue->Maker(2)->DataBit(), "7");
    auto models = catalogue->Maker(1)->Model();
    ASSERT_EQ(models->Count(), 2);
    EXPECT_EQ(models->Items(1)->Id(), "m2");
    EXPECT_EQ(catalogue->Maker(0)->Model()->Count(), 0);
}

TEST_F(CatalogueTest, AModelIsFoundByNameAcrossMakersLetterCaseIgnored) {
    auto catalogue =
        Load("<Transceivers>"
             "<Maker Id='ICOM'><Model Id='IC-910'><Hamlib>3044</Hamlib></Model></Maker>"
             "<Maker Id='Other'><Model Id='Twin'><Hamlib>1</Hamlib></Model>"
             "<Model Id='IC-910'><Hamlib>9</Hamlib></Model>"
             "<Model Id='twin'><Hamlib>2</Hamlib></Model></Maker>"
             "</Transceivers>");
    struct Case {
        const char* Id;
        const char* Hamlib; // nullptr: not found
    };
    const Case cases[] = {
        {"IC-910", "3044"}, // the first in document order, over all makers
        {"ic-910", "3044"}, {"TWIN", "1"},        {"IC-910 ", nullptr},
        {"", nullptr},      {"IC-9700", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Id);
        auto model = FindCatalogueModel(*catalogue, QString::fromLatin1(c.Id));
        ASSERT_EQ(model != nullptr, c.Hamlib != nullptr);
        if (model) {
            EXPECT_EQ(model->Hamlib(), QLatin1String(c.Hamlib));
        }
    }
}

TEST_F(CatalogueTest, FirstOfRepeatedValueElementsCounts) {
    EXPECT_EQ(FirstModel("<DataBit>7</DataBit><DataBit>8</DataBit>")->DataBit(), "7");
}

TEST_F(CatalogueTest, IndexOutsideTheCollectionIsAnError) {
    auto catalogue = Load("<Transceivers><Maker Id='A'><Model Id='m'>"
                          "<BaudRateS><BaudRate>4800</BaudRate></BaudRateS>"
                          "</Model></Maker></Transceivers>");
    // Each collection here has one item, so 1 is the first index past the end. A bad index throws
    // instead of giving a null view, unlike a search by name that finds nothing.
    EXPECT_THROW(catalogue->Maker(1), Error);
    EXPECT_THROW(catalogue->Maker(-1), Error);
    EXPECT_THROW(catalogue->Maker(0)->Model()->Items(1), Error);
    EXPECT_THROW(catalogue->Maker(0)->Model()->Items(0)->BaudRateS()->BaudRate(1), Error);
}

TEST_F(CatalogueTest, ValueHoldingMoreThanTextFailsWhenRead) {
    // A value may be plain text or a CDATA section on its own, as the Comment of FT-2000 is. An
    // element, a comment or a processing instruction inside it, or text next to CDATA, makes it
    // unreadable, even where the text alone would give "8".
    const char* bodies[] = {
        "<DataBit><b>8</b></DataBit>",         "<DataBit><!-- eight -->8</DataBit>",
        "<DataBit>8<!-- split -->8</DataBit>", "<DataBit>8<![CDATA[8]]></DataBit>",
        "<DataBit><?pi?></DataBit>",
    };
    for (const char* body : bodies) {
        SCOPED_TRACE(body);
        // Outside the try block on purpose: loading and finding the model have to succeed, and the
        // error may come only from reading DataBit.
        auto model = FirstModel(QByteArray(body) + "<Parity>Even</Parity>");
        try {
            model->DataBit();
            ADD_FAILURE() << "no error";
        } catch (const XmlError& e) {
            // The message has to name both the item and the file, so that a user can find the
            // place in a catalogue edited by hand.
            EXPECT_TRUE(e.Message().contains("DataBit")) << e.what();
            EXPECT_TRUE(e.Message().contains(Folder.File("Transceiver.xml"))) << e.what();
        }
        // Only the bad item fails; its neighbours read as usual.
        EXPECT_EQ(model->Parity(), "Even");
    }
}

// An entity referenced many times would expand in full at every read: a catalogue that
// declares one is refused, naming the file and the entity, and nothing is fetched.
TEST_F(CatalogueTest, ACatalogueThatDeclaresEntitiesIsRefused) {
    // The file really exists with a known content, so an external entity could be resolved. If it
    // were, the text could turn up in the message, which is checked below.
    Folder.Write("secret.txt", "SECRET");
    const QByteArray xml = "<?xml version='1.0'?>\n"
                           "<!DOCTYPE Transceivers [\n"
                           "  <!ENTITY ext SYSTEM '" +
                           Folder.File("secret.txt").toUtf8() +
                           "'>\n"
                           "  <!ENTITY inner 'expanded'>\n"
                           "]>\n"
                           "<Transceivers><Maker Id='M'><DataBit>&ext;</DataBit>"
                           "<Parity>&inner;</Parity></Maker></Transceivers>";
    // The refusal has to come while loading, before any value is read. FAIL leaves the test at
    // once if the catalogue is accepted. Two entities are declared, and the message is expected to
    // name the first.
    try {
        Load(xml);
        FAIL() << "loaded";
    } catch (const XmlError& e) {
        EXPECT_TRUE(e.Message().contains(Folder.File("Transceiver.xml"))) << e.what();
        EXPECT_TRUE(e.Message().contains("\"ext\"")) << e.what();
        EXPECT_FALSE(e.Message().contains("SECRET")) << e.what();
    }
}

// The literal is cut into pieces because a hexadecimal escape takes in every hexadecimal digit
// that follows: "\x8F" and "d" written together would be read as one escape, \x8Fd. Joining the
// pieces would change the bytes.
TEST_F(CatalogueTest, ReadsTheEncodingTheDeclarationNames) {
    // Maker "八重洲" with comment "無線機の説明", as a Japanese editor saves it in Shift_JIS.
    const QByteArray shiftJis = "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?><Transceivers>"
                                "<Maker Id=\"\x94"
                                "\xAA"
                                "\x8F"
                                "d\x8F"
                                "F\"><Comment>\x96"
                                "\xB3"
                                "\x90"
                                "\xFC"
                                "\x8B"
                                "@\x82"
                                "\xCC"
                                "\x90"
                                "\xE0"
                                "\x96"
                                "\xBE"
                                "</Comment></Maker></Transceivers>";
    // The text can only come out right if the bytes are decoded as the declaration says; read as
    // UTF-8 they would not be valid.
    auto maker = Load(shiftJis)->Maker(0);
    EXPECT_EQ(maker->Id(), QStringLiteral(u"八重洲"));
    EXPECT_EQ(maker->Comment(), QStringLiteral(u"無線機の説明"));
}

// Only the model and its rate list outlive the inner block. The catalogue, the maker and the model
// collection are released at its end, so the two views must hold the document themselves.
TEST_F(CatalogueTest, ViewsKeepTheDocumentAlive) {
    std::shared_ptr<IXMLModelType> model;
    std::shared_ptr<IXMLBaudRateSType> rates;
    {
        auto catalogue = Load("<Transceivers><Maker Id='A'><Model Id='m'><DataBit>8</DataBit>"
                              "<BaudRateS><BaudRate>9600</BaudRate></BaudRateS>"
                              "</Model></Maker></Transceivers>");
        model = catalogue->Maker(0)->Model()->Items(0);
        rates = model->BaudRateS();
    }
    // Replacing the file shows that values come from the loaded document and are not fetched from
    // disk again.
    Folder.Write("Transceiver.xml", "overwritten");
    EXPECT_EQ(model->DataBit(), "8");
    EXPECT_EQ(rates->BaudRate(0), "9600");
}

// A root without children is a valid, empty catalogue, whereas a file with no content at all is an
// XmlError.
TEST_F(CatalogueTest, EmptyRootGivesNoMakers) {
    EXPECT_EQ(Load("<Transceivers/>")->Count(), 0);
}

// A null Content means that no file is written, while "" writes an empty one: the first must give
// a FileError, the second an XmlError. Name becomes part of the test's name, so it must be unique
// and made of letters, digits or underscores.
struct LoadFailure {
    const char* Name;
    const char* Content; // nullptr: no file at all
    bool IsFileError;
};

// WithParamInterface adds just the parameter. TestWithParam would bring in a second
// ::testing::Test beside the one inherited through CatalogueTest.
class CatalogueLoadFailure : public CatalogueTest,
                             public ::testing::WithParamInterface<LoadFailure> {};

TEST_P(CatalogueLoadFailure, NamesTheFile) {
    const LoadFailure& c = GetParam();
    const QString path = Folder.File("Transceiver.xml");
    if (c.Content)
        Folder.Write("Transceiver.xml", c.Content);
    // Each handler checks the flag, so an error of the wrong kind fails the test even though it
    // was caught. An exception of a type not listed here escapes, and GoogleTest reports it as a
    // failure.
    try {
        LoadTransceiverCatalogue(path);
        ADD_FAILURE() << "loaded";
    } catch (const FileError& e) {
        EXPECT_TRUE(c.IsFileError) << e.what();
        EXPECT_TRUE(e.Message().contains(path)) << e.what();
    } catch (const XmlError& e) {
        EXPECT_FALSE(c.IsFileError) << e.what();
        EXPECT_TRUE(e.Message().contains(path)) << e.what();
    }
}

// "RootInOtherCase" shows that the root element is matched with its letter case, although model
// names are searched without it. The lambda puts each case's Name at the end of the test name in
// place of an index, so a failing case can be recognised and run alone.
INSTANTIATE_TEST_SUITE_P(
    Cases, CatalogueLoadFailure,
    ::testing::Values(LoadFailure{"Missing", nullptr, true}, LoadFailure{"Empty", "", false},
                      LoadFailure{"Unclosed", "<Transceivers><Maker Id='A'></Transceivers>", false},
                      LoadFailure{"WrongRoot", "<Transceiver><Maker Id='A'/></Transceiver>", false},
                      LoadFailure{"RootInOtherCase", "<transceivers/>", false},
                      LoadFailure{"NotXml", "Maker=YAESU", false}),
    [](const auto& info) { return std::string(info.param.Name); });

} // namespace
