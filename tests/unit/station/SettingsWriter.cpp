// Stands in for the other programs that write settings beside the tracker: Velmora saving its
// own settings file and an update recording a fetch in tracker.xml, one after the other as
// fast as they can, until the file "stop" appears in the folder. Prints the last round.

#include "TrackerSettings.h"
#include "XMLInifile.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 2)
        return 2;
    const QString folder = QString::fromLocal8Bit(argv[1]);
    TrackerSettings tracker(folder + QStringLiteral("/tracker.xml"));
    int round = 0;
    while (!QFileInfo::exists(folder + QStringLiteral("/stop"))) {
        ++round;
        TXMLIniFile settings(folder + QStringLiteral("/velmora.xml"));
        settings.OpenNode(QStringLiteral("/Main"), true);
        settings.WriteInteger(QStringLiteral("Left"), round);
        settings.CloseNode();
        settings.UpdateFile();
        tracker.SetFetchedUnix(QStringLiteral("writer"), round);
    }
    std::printf("%d\n", round);
    return 0;
}
