// The registry stand-in's .reg reader: parse any bytes, then look keys and values up as the
// tracking link does. A malformed file must be a RegistryError, never anything worse.

#include "Errors.h"
#include "FuzzScratch.h"
#include "RegFile.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray content(reinterpret_cast<const char*>(data), qsizetype(size));
    RegDocument doc;
    try {
        doc = RegDocument::Parse(content, QStringLiteral("fuzz.reg"));
    } catch (const RegistryError&) {
        return 0;
    }
    const QString calsat = CurrentUserKeyPath(QStringLiteral("Software\\CALSAT32"));
    for (const QString& name :
         {QStringLiteral("Satellite"), QStringLiteral("RangeRate"), QString()}) {
        if (const RegValue* value = doc.FindValue(calsat, name); value && value->IsString())
            (void)value->Text();
    }
    (void)doc.KeyExists(CurrentUserKeyPath(QStringLiteral("Software")));
    // Every key and value the file holds, looked up again by its own name.
    for (const RegFileKey& key : doc.Keys()) {
        (void)doc.KeyExists(key.Path);
        for (const RegValue& value : key.Values) {
            if (doc.FindValue(key.Path, value.Name) == nullptr)
                FuzzFinding("a value the file holds is not found",
                            key.Path + QLatin1Char('\\') + value.Name);
            if (value.IsString())
                (void)value.Text();
        }
    }
    return 0;
}
