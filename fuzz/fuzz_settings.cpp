// The settings store on a hand-edited file: load any bytes, open the first section, read each
// of its keys as every value type, write one key, save, and load the saved file again. A file
// the store refuses must be an Error; a file the store itself wrote must always load and give
// back what was written.

#include "Errors.h"
#include "FuzzScratch.h"
#include "XMLInifile.h"

#include <QStringList>
#include <cstddef>
#include <cstdint>
#include <functional>

namespace {

const QString WrittenKey = QStringLiteral("FuzzWritten");

// Reads `key` as each value type in turn; a text that does not convert is the reader's error,
// not a fault.
void ReadAsEveryType(const TXMLIniFile& store, const QString& key) {
    const std::function<void()> reads[] = {
        [&] { (void)store.GetNodeType(key); },
        [&] { (void)store.ReadString(key, QString()); },
        [&] { (void)store.ReadExpandString(key, QString()); },
        [&] { (void)store.ReadInteger(key, 0); },
        [&] { (void)store.ReadInt64(key, 0); },
        [&] { (void)store.ReadBool(key, false); },
        [&] { (void)store.ReadFloat(key, 0.0); },
        [&] { (void)store.ReadCurrency(key, TCurrency()); },
        [&] { (void)store.ReadDate(key, TDateTime()); },
        [&] { (void)store.ReadTime(key, TDateTime()); },
        [&] { (void)store.ReadDateTime(key, TDateTime()); },
        [&] {
            QByteArray bytes;
            store.ReadBinaryData(key, bytes);
        },
    };
    for (const auto& read : reads) {
        try {
            read();
        } catch (const Error&) {
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString path = WriteFuzzFile(QStringLiteral("velmora.xml"), data, size);
    QString written;
    try {
        TXMLIniFile store(path);
        QStringList sections;
        store.GetNodeNames(sections);
        if (sections.isEmpty() || !store.OpenNode(sections.first(), false))
            return 0;
        QStringList keys;
        store.GetNodeNames(keys, store.CurrentNode());
        for (const QString& key : keys)
            ReadAsEveryType(store, key);
        // The first key's text, whatever it holds, is what gets written back.
        written =
            keys.isEmpty() ? QStringLiteral("empty") : store.ReadString(keys.first(), QString());
        store.WriteString(WrittenKey, written);
        store.UpdateFile();
    } catch (const Error&) {
        return 0;
    }

    try {
        TXMLIniFile saved(path);
        QStringList sections;
        saved.GetNodeNames(sections);
        if (sections.isEmpty() || !saved.OpenNode(sections.first(), false))
            FuzzFinding("the saved file lost its section", path);
        const QString readBack = saved.ReadString(WrittenKey, QStringLiteral("<missing>"));
        if (readBack != written)
            FuzzFinding("the saved value reads back differently", written + " / " + readBack);
    } catch (const Error& e) {
        FuzzFinding("the saved file does not load", e.Message());
    }
    return 0;
}
