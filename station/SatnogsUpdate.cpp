/*
 * Decides whether a downloaded reply replaces the source's file in the folder, and reports the
 * decision in the outcome. The old file is read first, because its record count bears on whether
 * the reply is accepted and its keys and stamps give the change counts. Only an accepted, fully
 * transferred reply reaches the disk.
 */
#include "SatnogsUpdate.h"

#include "AtomicFile.h"
#include "ElementFolder.h"

#include <QDir>
#include <QFile>
#include <QHash>

namespace {

// Old records A and B against new B, with another stamp, and C count as one New (C), one Updated
// (B) and one Gone (A).
ElementChanges CompareSatnogsRecords(const SatnogsCheck& before, const SatnogsCheck& after) {
    QHash<QString, QString> old;
    for (int i = 0; i < before.Keys.size(); ++i)
        old.insert(before.Keys.at(i), before.Stamps.value(i));
    ElementChanges changes;
    QSet<QString> present;
    for (int i = 0; i < after.Keys.size(); ++i) {
        const QString& key = after.Keys.at(i);
        present.insert(key);
        const auto found = old.constFind(key);
        if (found == old.cend())
            ++changes.New;
        else if (*found != after.Stamps.value(i))
            ++changes.Updated;
    }
    for (auto it = old.cbegin(); it != old.cend(); ++it)
        if (!present.contains(it.key()))
            ++changes.Gone;
    return changes;
}

} // namespace

void TakeSatnogsReply(const DownloadReply& reply, const QString& folder, SourceOutcome& outcome) {
    const QString name = outcome.Source.Name;
    const QStringList files = SourceFiles(folder, name);
    QByteArray oldBytes;
    if (!files.isEmpty()) {
        QFile old(files.first());
        if (old.open(QIODevice::ReadOnly))
            oldBytes = old.readAll();
    }
    SatnogsCheck old = ReadSatnogsFileForUpdate(oldBytes);
    // Records of another kind (the source's file held element sets, or satellites where
    // transmitters come now) neither hold the reply back nor count as kept.
    if (old.Kind != SatnogsKindOf(reply.Body))
        old = {};
    const SatnogsCheck check =
        CheckSatnogsReply(reply.Body, reply.ContentLength, reply.ContentType, old.Records);
    // A refused reply may have no kind in its check; its first bytes can still name one.
    outcome.Kind = check.Kind == SatnogsKind::None ? SatnogsKindOf(reply.Body) : check.Kind;
    if (!check.Accepted || reply.Failed) {
        outcome.Problem = QStringLiteral("%1: %2").arg(
            reply.Host, check.Accepted
                            ? QStringLiteral("the download broke off (%1)").arg(reply.ErrorText)
                            : check.Reason);
        return;
    }
    const QString path = QDir(folder).filePath(name + QStringLiteral(".json"));
    outcome.File = path;
    outcome.Sets = check.Records;
    outcome.Changes = CompareSatnogsRecords(old, check);
    // Equal bytes under another file name are not enough: they are still written to NAME.json and
    // the other file removed.
    if (!files.isEmpty() && files.first() == path && reply.Body == oldBytes) {
        outcome.Outcome = SourceOutcome::Result::Same;
        return;
    }
    // The new file is in place before the others go, so the source is not left without a file in
    // between.
    WriteFileAtomically(path, reply.Body);
    for (const QString& other : SourceFiles(folder, name))
        if (other != path)
            QFile::remove(other);
    outcome.Outcome = SourceOutcome::Result::Replaced;
}
