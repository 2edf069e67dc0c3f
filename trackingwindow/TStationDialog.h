#pragma once
// "Station…" in the Tracking window: the saved station of tracker.xml edited as
// "velmora-tracker station" edits it, by latitude, longitude and height or by a Maidenhead
// locator and height, with the same checks. A value that does not pass is said in the dialog,
// which stays open with everything typed; OK saves only a whole, valid station.

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
struct StationPosition;

class TStationDialog : public QDialog {
    Q_OBJECT
public:
    // `settingsFile` is tracker.xml.
    explicit TStationDialog(QString settingsFile, QWidget* parent = nullptr);

    // Checks the fields and saves the station; stays open saying why when it cannot.
    void accept() override;

private:
    void ShowSaved();
    // The locator, when one is typed, stands for the position: the degrees show its centre.
    void LocatorEdited();
    // Throws StationError saying what is wrong.
    StationPosition TypedPosition() const;

    QString FSettingsFile;
    QLineEdit* edtLatitude = nullptr;
    QLineEdit* edtLongitude = nullptr;
    QLineEdit* edtHeight = nullptr;
    QLineEdit* edtLocator = nullptr;
    QLabel* lblProblem = nullptr;
};
