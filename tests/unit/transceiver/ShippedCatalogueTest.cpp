// The shipped "Transceiver.xml" against Hamlib's own model list: every Hamlib number names the
// radio of its maker and model, and the baud rates offered are ones that radio's backend takes.
// A wrong number would drive another radio's protocol at the operator's rig.

#include "QtPrinters.h"

#include "XmlTrcv.h"

#include <hamlib/rig.h>

#include <QSet>
#include <gtest/gtest.h>

namespace {

std::shared_ptr<IXMLTransceiversType> Shipped() {
    return LoadTransceiverCatalogue(QStringLiteral(VELMORA_TRANSCEIVER_CATALOGUE));
}

// The maker that lists a model of this name, empty when none does.
QString MakerOf(IXMLTransceiversType& catalogue, const QString& id) {
    for (int m = 0; m < catalogue.Count(); ++m) {
        const auto models = catalogue.Maker(m)->Model();
        for (int i = 0; i < models->Count(); ++i)
            if (models->Items(i)->Id() == id)
                return catalogue.Maker(m)->Id();
    }
    return QString();
}

TEST(ShippedCatalogue, EveryHamlibNumberNamesItsMakersModel) {
    rig_set_debug(RIG_DEBUG_NONE);
    rig_load_all_backends();
    const auto catalogue = Shipped();
    QSet<QString> driven;
    for (int m = 0; m < catalogue->Count(); ++m) {
        const auto maker = catalogue->Maker(m);
        const auto models = maker->Model();
        for (int i = 0; i < models->Count(); ++i) {
            const auto model = models->Items(i);
            SCOPED_TRACE(model->Id().toStdString());
            if (model->Hamlib().isEmpty())
                continue;
            driven << model->Id();
            const rig_caps* caps = rig_get_caps(rig_model_t(model->Hamlib().toInt()));
            ASSERT_NE(caps, nullptr) << "no Hamlib model " << model->Hamlib().toStdString();
            // "IC-9700 (Hamlib)" under the maker Hamlib is the ICOM radio through Hamlib.
            const QString makerName = model->Id().endsWith(QLatin1String(" (Hamlib)"))
                                          ? MakerOf(*catalogue, model->Id().chopped(9))
                                          : maker->Id();
            EXPECT_EQ(QString::fromUtf8(caps->mfg_name).toUpper(), makerName.toUpper());
            // Hamlib drives the FT-991A as the FT-991.
            EXPECT_TRUE(model->Id().startsWith(QString::fromUtf8(caps->model_name)))
                << caps->model_name;
            const auto rates = model->BaudRateS();
            if (caps->port_type == RIG_PORT_SERIAL) {
                EXPECT_GT(rates->Count(), 0);
            }
            for (int r = 0; r < rates->Count(); ++r) {
                const int rate = rates->BaudRate(r).toInt();
                EXPECT_GE(rate, caps->serial_rate_min) << rate;
                EXPECT_LE(rate, caps->serial_rate_max) << rate;
            }
        }
    }
    const QStringList wanted = {
        "IC-9700 (Hamlib)", "IC-9100 (Hamlib)", "IC-910 (Hamlib)", "IC-821H", "TS-2000",
        "TS-790",           "FT-991A",          "FT-817",          "FT-818",  "FT-857",
        "FT-897",           "FT-736R",          "NET rigctl"};
    for (const QString& id : wanted)
        EXPECT_TRUE(driven.contains(id)) << id.toStdString();
}

TEST(ShippedCatalogue, VelmorasOwnRadiosHaveNoHamlibNumber) {
    const auto catalogue = Shipped();
    for (const char* id : {"FT-847", "FT-2000", "IC-9700", "IC-9100", "IC-910"}) {
        SCOPED_TRACE(id);
        const auto model = FindCatalogueModel(*catalogue, QString::fromLatin1(id));
        ASSERT_NE(model, nullptr);
        EXPECT_EQ(model->Hamlib(), QString());
    }
}

} // namespace
