#pragma once
// The Options dialog's page "Share": the rigctld-protocol server through which other programs
// read the radios ("/Share"), and the Wavelog or Cloudlog site told the station's radio
// ("/Wavelog"). Self-contained: the dialog adds it, loads it when it opens and saves it on
// 保存 and OK; a setting is written only once the operator has changed it.

#include "HubSettings.h"

#include <QWidget>

class QCheckBox;
class QLineEdit;
class QSpinBox;

class TSharePage : public QWidget {
    Q_OBJECT
public:
    explicit TSharePage(QWidget* parent = nullptr);

    void Load(const QString& settingsFile);
    void Save(const QString& settingsFile);

    QCheckBox* cbxShare() const { return FShare; }
    QLineEdit* edtShareAddress() const { return FAddress; }
    QSpinBox* spnSharePort() const { return FPort; }
    QLineEdit* edtWavelogUrl() const { return FUrl; }
    QLineEdit* edtWavelogKey() const { return FKey; }
    QLineEdit* edtWavelogRadio() const { return FRadio; }

private:
    ShareSettings Shown() const;
    WavelogSettings ShownWavelog() const;

    QCheckBox* FShare = nullptr;
    QLineEdit* FAddress = nullptr;
    QSpinBox* FPort = nullptr;
    QLineEdit* FUrl = nullptr;
    QLineEdit* FKey = nullptr;
    QLineEdit* FRadio = nullptr;
    ShareSettings FShareStored;
    WavelogSettings FWavelogStored;
};
