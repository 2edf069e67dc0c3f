/*
 * Builds a form for two groups of settings and moves their values between the widgets and the
 * settings file. Load reads both groups, keeps them as the stored state and fills the widgets.
 * Save compares what the widgets show with that state, group by group, and writes a group that
 * differs. Load has to run before Save, or the comparison is made against default-constructed
 * settings.
 */
#include "SharePage.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

TSharePage::TSharePage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("tabShare"));
    auto* page = new QVBoxLayout(this);

    FShare = new QCheckBox(tr("Share the radios with other programs"), this);
    FShare->setObjectName(QStringLiteral("cbxShare"));
    page->addWidget(FShare);
    auto* where = new QHBoxLayout;
    FAddress = new QLineEdit(this);
    FAddress->setObjectName(QStringLiteral("edtShareAddress"));
    FAddress->setPlaceholderText(QStringLiteral("127.0.0.1"));
    FPort = new QSpinBox(this);
    FPort->setObjectName(QStringLiteral("spnSharePort"));
    // The range has to be set before the value: a new spin box stops at 99 and would cut 4532 down
    // to that.
    FPort->setRange(1, 65535);
    FPort->setValue(4532);
    auto* addressLabel = new QLabel(tr("&Address"), this);
    addressLabel->setBuddy(FAddress);
    auto* portLabel = new QLabel(tr("&Port"), this);
    portLabel->setBuddy(FPort);
    where->addWidget(addressLabel);
    where->addWidget(FAddress, 1);
    where->addWidget(portLabel);
    where->addWidget(FPort);
    page->addLayout(where);
    auto* shareNote =
        new QLabel(tr("A logger set up for Hamlib's NET rigctl (model 2) at this address reads "
                      "the downlink, and the uplink as split; it cannot tune the radios. An "
                      "empty address is this machine only."),
                   this);
    shareNote->setWordWrap(true);
    page->addWidget(shareNote);

    auto* site = new QGroupBox(tr("Wavelog / Cloudlog"), this);
    auto* form = new QFormLayout(site);
    FUrl = new QLineEdit(site);
    FUrl->setObjectName(QStringLiteral("edtWavelogUrl"));
    FUrl->setPlaceholderText(QStringLiteral("https://log.example.org"));
    FKey = new QLineEdit(site);
    FKey->setObjectName(QStringLiteral("edtWavelogKey"));
    // A secret: not shown to whoever looks over the operator's shoulder.
    FKey->setEchoMode(QLineEdit::PasswordEchoOnEdit);
    FRadio = new QLineEdit(site);
    FRadio->setObjectName(QStringLiteral("edtWavelogRadio"));
    FRadio->setPlaceholderText(QStringLiteral("Velmora"));
    form->addRow(tr("Site's a&ddress"), FUrl);
    form->addRow(tr("API &key"), FKey);
    form->addRow(tr("&Radio name"), FRadio);
    auto* siteNote = new QLabel(tr("While CAT is on, the site's radio list shows the "
                                   "frequencies and modes tuned. Empty address: off."),
                                site);
    siteNote->setWordWrap(true);
    form->addRow(siteNote);
    page->addWidget(site);
    page->addStretch(1);
}

// Blanks around the address are dropped here, so adding a space after a stored address that has
// none still compares equal and causes no write.
ShareSettings TSharePage::Shown() const {
    return {FShare->isChecked(), FAddress->text().trimmed(), FPort->value()};
}

WavelogSettings TSharePage::ShownWavelog() const {
    return {FUrl->text().trimmed(), FKey->text().trimmed(), FRadio->text().trimmed()};
}

void TSharePage::Load(const QString& settingsFile) {
    FShareStored = ReadShareSettings(settingsFile);
    FWavelogStored = ReadWavelogSettings(settingsFile);
    FShare->setChecked(FShareStored.Enable);
    FAddress->setText(FShareStored.Address);
    // The spin box clamps to its range: a port of 0 read from the file would show as 1, differ
    // from FShareStored and be written by the next Save.
    FPort->setValue(FShareStored.Port);
    FUrl->setText(FWavelogStored.Url);
    FKey->setText(FWavelogStored.Key);
    FRadio->setText(FWavelogStored.Radio);
}

void TSharePage::Save(const QString& settingsFile) {
    if (Shown() != FShareStored) {
        WriteShareSettings(settingsFile, Shown());
        // Updated only after the write returns: if that throws, the old copy stays and the next
        // Save tries again. After a success, a second Save without edits writes nothing.
        FShareStored = Shown();
    }
    if (ShownWavelog() != FWavelogStored) {
        WriteWavelogSettings(settingsFile, ShownWavelog());
        FWavelogStored = ShownWavelog();
    }
}
