#pragma once
// velmora.adi: the contacts of every day in one ADIF file beside the daily logs, one header and
// then one record per contact, appended as they are logged.
//
// The file grows over the years, so a contact is appended in place rather than by rewriting
// the file: the new records go in one write at the end and reach the disk (fsync) before the
// append counts as done; a write that fails (full disk, quota, a file-size limit) is cut back
// to where the file ended, so the file never keeps part of a record. A power cut between the
// write and its reaching the disk can still leave the end of a record missing: the next append
// finds that torn end (a last line that starts a record but is not whole records, read by the
// lengths of its fields, or zero bytes) and removes it before
// it writes. A new file is created whole, header and records together, by the atomic writer.

#include <QByteArray>
#include <QString>

// "<folder>velmora.adi"; folder ends with its separator.
QString AdifFileNameIn(const QString& folder);

struct AdifAppend {
    bool Created = false;    // the file was new (or empty) and got the header
    qint64 RemovedBytes = 0; // a torn end of that many bytes was removed first
};

// Appends `records` (whole records, each ended by <EOR>) to the file, writing `header` first
// when the file does not exist or is empty. Throws FileError naming the file and the cause; the
// file is then as it was (less a torn end). A file in which no <EOH> or <EOR> ends within its
// last 256 KiB is not taken for an ADIF file of ours and is left alone (FileError).
AdifAppend AppendAdifRecords(const QString& path, const QByteArray& header,
                             const QByteArray& records);
