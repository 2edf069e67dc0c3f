#include "HelpWindow.h"

#include <QUrl>

// The page lives in a static library: its resource must be registered by name.
static void InitHelpResources() {
    Q_INIT_RESOURCE(help);
}

THelpWindow::THelpWindow(QWidget* parent) : QTextBrowser(parent) {
    InitHelpResources();
    setObjectName(QStringLiteral("HelpWindow"));
    // A window of its own, on top of the main window, closed with it.
    setWindowFlag(Qt::Window);
    setWindowTitle(tr("Velmora Help"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    setOpenExternalLinks(true);
    resize(620, 640);
    setSource(ManualUrl());
}

QUrl THelpWindow::ManualUrl() {
    return QUrl(QStringLiteral("qrc:/help/manual.html"));
}
