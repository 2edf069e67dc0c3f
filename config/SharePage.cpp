#include "SharePage.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

TSharePage::TSharePage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("tabShare"));
    auto* page = new QVBoxLayout(this);

    FShare = new QCheckBox(QStringLiteral("Share the radios with other programs"), this);
    FShare->setObjectName(QStringLiteral("cbxShare"));
    page->addWidget(FShare);
    auto* where = new QHBoxLayout;
    FAddress = new QLineEdit(this);
    FAddress->setObjectName(QStringLiteral("edtShareAddress"));
    FAddress->setPlaceholderText(QStringLiteral("127.0.0.1"));
    FPort = new QSpinBox(this);
    FPort->setObjectName(QStringLiteral("spnSharePort"));
    FPort->setRange(1, 65535);
    FPort->setValue(4532);
    auto* addressLabel = new QLabel(QStringLiteral("&Address"), this);
    addressLabel->setBuddy(FAddress);
    auto* portLabel = new QLabel(QStringLiteral("&Port"), this);
    portLabel->setBuddy(FPort);
    where->addWidget(addressLabel);
    where->addWidget(FAddress, 1);
    where->addWidget(portLabel);
    where->addWidget(FPort);
    page->addLayout(where);
    auto* shareNote = new QLabel(
        QStringLiteral("A logger set up for Hamlib's NET rigctl (model 2) at this address reads "
                       "the downlink, and the uplink as split; it cannot tune the radios. An "
                       "empty address is this machine only."),
        this);
    shareNote->setWordWrap(true);
    page->addWidget(shareNote);

    page->addStretch(1);
}

ShareSettings TSharePage::Shown() const {
    return {FShare->isChecked(), FAddress->text().trimmed(), FPort->value()};
}

void TSharePage::Load(const QString& settingsFile) {
    FShareStored = ReadShareSettings(settingsFile);
    FShare->setChecked(FShareStored.Enable);
    FAddress->setText(FShareStored.Address);
    FPort->setValue(FShareStored.Port);
}

void TSharePage::Save(const QString& settingsFile) {
    if (Shown() != FShareStored) {
        WriteShareSettings(settingsFile, Shown());
        FShareStored = Shown();
    }
}
