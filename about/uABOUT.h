#pragma once
// TAboutBox: the version box. Shows the product name, version, copyright, comment and author of
// the running executable, read from its version resource.
//
// Use:  TAboutBox box(this);  box.exec();
// A resource that cannot be read is reported (default error report) and the box opens all the
// same, with the values it could not read left empty.

#include <QDialog>
#include <memory>

namespace Ui {
class TAboutBox;
}

class TAboutBox : public QDialog {
    Q_OBJECT
public:
    explicit TAboutBox(QWidget* AOwner = nullptr);
    ~TAboutBox() override;

    // Fills the five value labels, in order, from the executable's version resource.
    void FormCreate(QObject* Sender);

private:
    // The line under the five values: the folder of the daily log (and of the settings, when
    // the program keeps them beside itself).
    void ShowFilesInUse();

    std::unique_ptr<Ui::TAboutBox> ui;
};
