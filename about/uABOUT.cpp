#include "uABOUT.h"

#include "ExecutableFile.h"
#include "FileLocations.h"
#include "Guarded.h"
#include "VersionInfo.h"
#include "ui_uABOUT.h"

#include <QDir>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>

// The icon lives in a static library: its resource must be registered by name.
static void InitAboutResources() {
    Q_INIT_RESOURCE(about);
}

namespace {

// The window colour clCream.
const QColor Cream(0xFF, 0xFB, 0xF0);

} // namespace

TAboutBox::TAboutBox(QWidget* AOwner) : QDialog(AOwner), ui(std::make_unique<Ui::TAboutBox>()) {
    InitAboutResources();
    ui->setupUi(this);
    setFixedSize(324, 213);

    QPalette cream = palette();
    cream.setColor(QPalette::Window, Cream);
    setPalette(cream);
    setAutoFillBackground(true);
    // Meiryo where it is installed; Qt falls back on a similar face elsewhere.
    QFont text = font();
    text.setFamilies({QStringLiteral(u"メイリオ"), QStringLiteral("Meiryo")});
    text.setPixelSize(12);
    setFont(text);

    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    connect(ui->OKButton, &QPushButton::clicked, this, &QDialog::accept);
    Guarded([this] { ShowFilesInUse(); });
    Guarded([this] { FormCreate(this); });
}

void TAboutBox::ShowFilesInUse() {
    // The operator looks here for the daily log: a portable copy keeps it beside the
    // executable, an installed one under the user's data folder.
    const FileLocations where(FileLocations::SystemEnvironment());
    const QString log = QDir::toNativeSeparators(where.LogFolder());
    const QString settings = QDir::toNativeSeparators(where.SettingsFile());
    // The home folder as "~", as the operator knows it; the tooltip keeps the whole paths.
    QString shown = log;
    const QString home = QDir::toNativeSeparators(QDir::homePath() + QLatin1Char('/'));
    if (shown.startsWith(home))
        shown = QStringLiteral("~") + QDir::separator() + shown.mid(home.size());
    QLabel* label = ui->lblFiles;
    label->setText(QFontMetrics(label->font()).elidedText(shown, Qt::ElideMiddle, label->width()));
    label->setToolTip(tr("Contact log: %1\nSettings: %2").arg(log, settings));
}

TAboutBox::~TAboutBox() = default;

void TAboutBox::FormCreate(QObject*) {
    const QString file = ExecutableFile();
    const struct {
        QLabel* Label;
        int Key;
    } fields[] = {
        {ui->lblProductName, VersionKey::ProductName},
        // The version string of the string table, not the numeric version.
        {ui->lblVersion, VersionKey::FileVersion},
        {ui->lblCopyRight, VersionKey::LegalCopyright},
        {ui->lblComment, VersionKey::Comments},
        {ui->lblCompanyName, VersionKey::CompanyName},
    };
    for (const auto& field : fields) {
        QString value;
        GetVersionInfoValue(file, field.Key, value);
        field.Label->setText(value);
        // A long value is cut at the panel's edge; the whole of it shows on hovering.
        field.Label->setToolTip(value);
    }
}
