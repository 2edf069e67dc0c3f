/*
 * Edits the station kept in the settings file through four text fields. The constructor builds the
 * form and fills it from the file; after that, typing a locator locks the degree fields and shows
 * its centre in them, and OK joins the fields into one text for ParseStationPosition and saves the
 * result. A locator outranks the degrees: while one is typed, the degree fields are for display
 * and are not read.
 */
#include "TStationDialog.h"

#include "Locator.h"
#include "Station.h"
#include "StationPosition.h"
#include "TrackerSettings.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace {

// One number of a field: a decimal comma, as typed in many locales, is read as the point the
// saved file and the terminal tracker use.
QString FieldNumber(const QLineEdit* edit) {
    return edit->text().trimmed().replace(QLatin1Char(','), QLatin1Char('.'));
}

// Writes six decimals and cuts the trailing zeros, with the point if nothing is left after it:
// 35.680000 becomes 35.68 and 139.000000 becomes 139. The zeros of 100 stay, since the cut starts
// no earlier than the point.
QString DegreesText(double degrees) {
    return QString::number(degrees, 'f', 6).remove(QRegularExpression(QStringLiteral("\\.?0+$")));
}

} // namespace

TStationDialog::TStationDialog(QString settingsFile, QWidget* parent)
    : QDialog(parent), FSettingsFile(std::move(settingsFile)) {
    setObjectName(QStringLiteral("StationDialog"));
    setWindowTitle(tr("Station"));
    auto makeEdit = [this](const char* name, const QString& hint) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setPlaceholderText(hint);
        return edit;
    };
    edtLatitude = makeEdit("edtLatitude", tr("35.68 (north positive)"));
    edtLongitude = makeEdit("edtLongitude", tr("139.77 (east positive)"));
    edtHeight = makeEdit("edtHeight", QStringLiteral("0"));
    edtLocator = makeEdit("edtLocator", tr("PM95vq (instead of the degrees)"));
    lblProblem = new QLabel(this);
    lblProblem->setObjectName(QStringLiteral("lblProblem"));
    lblProblem->setWordWrap(true);
    lblProblem->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lblProblem->hide();

    auto* form = new QFormLayout;
    form->addRow(tr("&Latitude (°)"), edtLatitude);
    form->addRow(tr("L&ongitude (°)"), edtLongitude);
    form->addRow(tr("Lo&cator"), edtLocator);
    form->addRow(tr("&Height (m)"), edtHeight);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->setObjectName(QStringLiteral("buttons"));
    // Velmora's own captions, translated by its catalogue, not the toolkit's.
    buttons->button(QDialogButtonBox::Ok)->setText(tr("OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(tr("Cancel"));
    auto* file = new QLabel(tr("Saved in %1, read by the terminal tracker too.")
                                .arg(QDir::toNativeSeparators(FSettingsFile)),
                            this);
    file->setWordWrap(true);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(lblProblem);
    layout->addWidget(file);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &TStationDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TStationDialog::reject);
    connect(edtLocator, &QLineEdit::textEdited, this, [this] { LocatorEdited(); });
    ShowSaved();
}

void TStationDialog::ShowSaved() {
    std::optional<StationPosition> saved;
    try {
        saved = TrackerSettings(FSettingsFile).Station();
    } catch (const Error& e) {
        lblProblem->setText(tr("The saved station could not be read: %1").arg(e.Message()));
        lblProblem->show();
    }
    // Also reached after a failed read: the fields then stay empty, with the problem shown above
    // the buttons.
    if (!saved)
        return;
    edtLatitude->setText(DegreesText(saved->LatitudeDeg));
    edtLongitude->setText(DegreesText(saved->LongitudeDeg));
    edtHeight->setText(QString::number(saved->HeightM, 'f', 0));
    edtLocator->setText(saved->Locator);
    // setText does not send textEdited, so without this call the degree fields would stay open
    // beside a saved locator.
    LocatorEdited();
}

void TStationDialog::LocatorEdited() {
    const QString locator = edtLocator->text().trimmed();
    edtLatitude->setEnabled(locator.isEmpty());
    edtLongitude->setEnabled(locator.isEmpty());
    if (locator.isEmpty())
        return;
    try {
        // Throws on a half-typed locator before either field is set, so the two degrees stay a
        // pair and keep what they showed before.
        const GridPosition centre = LocatorCentre(locator);
        edtLatitude->setText(DegreesText(centre.LatitudeDeg));
        edtLongitude->setText(DegreesText(centre.LongitudeDeg));
    } catch (const LocatorError&) {
        // Still being typed; OK says what is wrong with it.
    }
}

StationPosition TStationDialog::TypedPosition() const {
    const QString height = FieldNumber(edtHeight);
    // The height is optional and goes last: PM95vq with 40 gives "PM95vq,40", and 35.68, 139.77
    // and 40 give "35.68,139.77,40".
    const QString heightPart = height.isEmpty() ? QString() : QLatin1Char(',') + height;
    const QString locator = edtLocator->text().trimmed();
    if (!locator.isEmpty()) {
        // As --locator: a locator or nothing, never degrees typed in its place.
        if (!LooksLikeLocator(locator) || locator.contains(QLatin1Char(',')))
            throw StationError(
                QStringLiteral("\"%1\" is not a locator (PM95, PM95vq, JN58td25)").arg(locator));
        return ParseStationPosition(locator + heightPart);
    }
    // Commas separate the parts of the joined text, so a decimal comma has to be a point by now:
    // 35,68 left as typed would read as two parts.
    const QString latitude = FieldNumber(edtLatitude);
    const QString longitude = FieldNumber(edtLongitude);
    if (latitude.isEmpty() || longitude.isEmpty())
        throw StationError(tr("give the latitude and the longitude, or a locator"));
    return ParseStationPosition(latitude + QLatin1Char(',') + longitude + heightPart);
}

// QDialog::accept runs only after the save has gone through, so the accepted signal means a
// station is stored; the Tracking window searches again on it.
void TStationDialog::accept() {
    try {
        TrackerSettings(FSettingsFile).SetStation(TypedPosition());
    } catch (const Error& e) {
        lblProblem->setText(tr("Not saved: %1").arg(e.Message()));
        lblProblem->show();
        return;
    }
    QDialog::accept();
}
