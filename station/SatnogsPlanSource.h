#pragma once
// The tracking link's source of plans beyond Satellite.xml: SatNOGS DB's files in the element
// folder, read again only when one of them changed (its name, size or modification time), so
// that a change of satellite costs a listing of the folder.

#include "ImportedPlanSource.h"
#include "TransmitterPlans.h"

#include <QDateTime>
#include <QList>
#include <QString>

// Where an imported plan comes from, for the operator: "SatNOGS DB (2024-03-02)", the date its
// transmitter was last updated there.
QString ImportedPlanOrigin(const ImportedPlan& plan);

class SatnogsPlanSource : public ImportedPlanSource {
public:
    explicit SatnogsPlanSource(QString elementFolder);

    // The published name (any name of the plan: its own, SatNOGS DB's, an alias, an OSCAR
    // designation in parentheses of either; letter case, "-" and blanks aside) or a NORAD
    // number written alone. A satellite the catalogue lists (by NORAD number, else by name)
    // is answered with the catalogue's entry, also where the import has no plan for it.
    SourcedPlan Find(const QString& satellite,
                     const std::vector<CatalogueSatellite>& catalogue) override;

    // The plans of the folder's files as they are now.
    const ImportedPlans& Plans();
    // Times the files have been parsed since the source was made.
    int Readings() const { return FReadings; }

private:
    struct Stamp {
        QString Path;
        qint64 Size = -1;
        QDateTime Modified;
        bool operator==(const Stamp& other) const {
            return Path == other.Path && Size == other.Size && Modified == other.Modified;
        }
    };
    QList<Stamp> Stamps() const;

    QString FFolder;
    ImportedPlans FPlans;
    QList<Stamp> FStamps;
    bool FRead = false;
    int FReadings = 0;
};
