#pragma once
// TOptions: the modal dialog in which the operator sets up the two transceivers. It fills two
// selection frames from the settings file when it opens and stores them under
// "/Transceiver/Transceiver1" and "/Transceiver/Transceiver2" on every close (and on "保存" and
// "OK"); its own position lives in "/Options".
//
// Use:  TOptions dialog(this);  if (dialog.exec() == QDialog::Accepted) ...
// The constructor throws when the transceiver catalogue cannot be loaded (there is no dialog
// then), so construct it inside the guarded menu handler. Settings-store errors while opening are
// reported and the dialog opens all the same.

#include "Language.h"
#include "TransceiverSettings.h"

#include <QDialog>

#include <QString>
#include <memory>

class CollectedErrors;
class QKeyEvent;
class QShowEvent;
class TfrmTrcv;
class TSharePage;

namespace Ui {
class TOptions;
}

class TOptions : public QDialog {
    Q_OBJECT
public:
    explicit TOptions(QWidget* AOwner = nullptr);
    ~TOptions() override;

    TfrmTrcv* FrmTrcv1() const;
    TfrmTrcv* FrmTrcv2() const;
    TSharePage* SharePage() const { return FSharePage; }

    // Handlers.
    void FormCreate(QObject* Sender);
    void FormClose(QObject* Sender);
    void btnOkClick(QObject* Sender);
    void btnCancelClick(QObject* Sender);
    void btnSaveClick(QObject* Sender);
    // The frames' maker and model events inside the dialog.
    void FrmTrcv1cmbTRCVMakerChange(QObject* Sender);
    void FrmTrcv1cmbTRCVMakerEnter(QObject* Sender);
    void FrmTrcv1cmbTRCVModelChange(QObject* Sender);
    void FrmTrcv1cmbTRCVModelEnter(QObject* Sender);
    void FrmTrcv2cmbTRCVMakerChange(QObject* Sender);
    void FrmTrcv2cmbTRCVMakerEnter(QObject* Sender);
    void FrmTrcv2cmbTRCVModelChange(QObject* Sender);
    void FrmTrcv2cmbTRCVModelEnter(QObject* Sender);

    // Every way of closing (OK, 取消し, the window manager) passes here: FormClose runs first.
    void done(int r) override;

protected:
    // No button is the window's cancel button: Escape closes nothing.
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TSharePage* FSharePage = nullptr;
    void PlaceFrames();
    void PlaceButtons();
    void BindFrameEvents();
    void LoadOptionsPosition(int& Top, int& Left);
    void PlaceInWorkArea(int Top, int Left);
    void SaveOptionsPosition();
    void LoadTransceiverFrames(CollectedErrors& errors);
    void LoadTransceiverFrame(TfrmTrcv* Frame, CollectedErrors& errors);
    void SaveTransceiverFrames(CollectedErrors& errors);
    void SaveTransceiverFrame(TfrmTrcv* Frame);
    // The tuning options (TuningOptions), stored once the operator has changed them.
    void LoadLookAhead();
    void SaveLookAhead();
    // "/Options" "Language" ("system", "en" or "ja"): which texts the windows show from the next
    // start on.
    void LoadLanguage();
    void SaveLanguage();
    // "/App" "RegKey": where the tracking program publishes. Stored by "保存" and OK only,
    // since the link follows it at once; 取消し leaves the stored key as it was.
    void LoadTrackingKey();
    void SaveTrackingKey();
    // 1 or 2: the frame's transceiver.
    static int NumberOf(const TfrmTrcv* Frame);

    std::unique_ptr<Ui::TOptions> ui;
    QString XmlIniFileName;
    // The place read from "/Options", checked again by the outer size once the dialog is framed.
    int FStoredTop = -1;
    int FStoredLeft = -1;
    bool bPlaceWhenFramed = false;
    TuningOptions FTuningStored;
    Language FLanguageStored = Language::System;
    QString FTrackingKeyStored;
};
