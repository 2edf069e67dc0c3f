#pragma once
// The short manual that menu Help opens: a page shipped in the program's resources, read in a
// window of its own beside the main window (it does not hold up tuning).

#include <QTextBrowser>

class THelpWindow : public QTextBrowser {
    Q_OBJECT
public:
    explicit THelpWindow(QWidget* parent = nullptr);
    // The manual's address in the resources.
    static QUrl ManualUrl();
};
