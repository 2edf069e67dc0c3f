// The catalogue shipped beside the executable offers, for each radio that has a driver of its
// own, only the CAT rates that radio's menu offers: a rate the radio lacks gives a link that
// never answers.

#include "XmlTrcv.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

struct RateCase {
    const char* Maker;
    const char* Model;
    QStringList Rates;
};

std::shared_ptr<IXMLModelType> FindModel(const IXMLTransceiversType& catalogue,
                                         const QString& maker, const QString& model) {
    for (int m = 0; m < catalogue.Count(); ++m) {
        if (catalogue.Maker(m)->Id() != maker)
            continue;
        const auto models = catalogue.Maker(m)->Model();
        for (int i = 0; i < models->Count(); ++i)
            if (models->Items(i)->Id() == model)
                return models->Items(i);
    }
    return nullptr;
}

TEST(ShippedCatalogueTest, OffersOnlyTheRatesEachRadioHas) {
    const RateCase cases[] = {
        // CAT rate menu: 4800, 9600, 57600.
        {"YAESU", "FT-847", {"4800", "9600", "57600"}},
        // CAT RATE menu: 4800, 9600, 19200, 38400.
        {"YAESU", "FT-2000", {"4800", "9600", "19200", "38400"}},
    };
    const auto catalogue = LoadTransceiverCatalogue(QStringLiteral(VELMORA_SHIPPED_CATALOGUE));
    for (const RateCase& c : cases) {
        SCOPED_TRACE(c.Model);
        const auto model = FindModel(*catalogue, QLatin1String(c.Maker), QLatin1String(c.Model));
        ASSERT_NE(model, nullptr);
        QStringList rates;
        const auto offered = model->BaudRateS();
        for (int i = 0; i < offered->Count(); ++i)
            rates << offered->BaudRate(i);
        EXPECT_EQ(rates.join(QLatin1Char(' ')).toStdString(),
                  c.Rates.join(QLatin1Char(' ')).toStdString());
    }
}

} // namespace
