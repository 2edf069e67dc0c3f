/*
 * Moves the settings structs between their fields and the sections of the XML settings file, and
 * looks up a model's Hamlib number in the catalogue. The header's key lists are expanded here with
 * a row macro for reading, writing or comparing, and the field's type selects the ReadKey or
 * WriteKey overload. Reading goes on past a bad value and keeps the first failure, while writing
 * stops at the first failure but still updates the file before it is thrown.
 */
#include "TransceiverSettings.h"

#include "Errors.h"
#include "FileLocations.h"
#include "XMLInifile.h"
#include "XmlTrcv.h"

#include <memory>

namespace {

// The store's reader and writer for each type a key can have; the Type attribute written with
// a value is the one these writers give it.
bool ReadKey(const TXMLIniFile& store, const QString& key, bool initial) {
    return store.ReadBool(key, initial);
}
QString ReadKey(const TXMLIniFile& store, const QString& key, const QString& initial) {
    return store.ReadString(key, initial);
}
int32_t ReadKey(const TXMLIniFile& store, const QString& key, int32_t initial) {
    return store.ReadInteger(key, initial);
}
// No row in the key lists has this type yet; the attribute keeps the unused overload from raising
// a warning.
[[maybe_unused]] int64_t ReadKey(const TXMLIniFile& store, const QString& key, int64_t initial) {
    return store.ReadInt64(key, initial);
}
[[maybe_unused]] double ReadKey(const TXMLIniFile& store, const QString& key, double initial) {
    return store.ReadFloat(key, initial);
}

void WriteKey(TXMLIniFile& store, const QString& key, bool value) {
    store.WriteBool(key, value);
}
void WriteKey(TXMLIniFile& store, const QString& key, const QString& value) {
    store.WriteString(key, value);
}
void WriteKey(TXMLIniFile& store, const QString& key, int32_t value) {
    store.WriteInteger(key, value);
}
[[maybe_unused]] void WriteKey(TXMLIniFile& store, const QString& key, int64_t value) {
    store.WriteInt64(key, value);
}
[[maybe_unused]] void WriteKey(TXMLIniFile& store, const QString& key, double value) {
    store.WriteFloat(key, value);
}

// Reads one key into `field`: a value that cannot be read leaves the key's default and keeps
// the first failure.
template <class T>
void ReadInto(const TXMLIniFile& store, const QString& key, T& field, const T& initial,
              std::exception_ptr& failure) {
    // Catching per key lets the expansion go on to the next row. If Enable and RxConverterSide
    // both fail, both get their defaults and the failure of Enable is the one kept.
    try {
        field = ReadKey(store, key, initial);
    } catch (...) {
        field = initial;
        if (!failure)
            failure = std::current_exception();
    }
}

// Ends a reading: the failure goes to the caller's slot, or is thrown.
void Hand(const std::exception_ptr& failure, std::exception_ptr* unreadable) {
    // The slot is assigned even when there is no failure, so an exception left in it from an
    // earlier call is cleared.
    if (unreadable)
        *unreadable = failure;
    else if (failure)
        std::rethrow_exception(failure);
}

// Runs the writes; what was written before a failing one is stored all the same.
template <class F> void WriteSection(const QString& fileName, const QString& section, F&& write) {
    TXMLIniFile store(fileName);
    store.OpenNode(section, true);
    std::exception_ptr failure;
    try {
        write(store);
    } catch (...) {
        // Held back so that the node is closed and the file updated first. If the third key fails,
        // the first two still reach the file.
        failure = std::current_exception();
    }
    store.CloseNode();
    store.UpdateFile();
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace

// Expects locals called store and failure where it is expanded. The row KEY(bool, Enable, false)
// becomes a ReadInto<bool> call with the key "Enable", the field Enable and the default false, so
// renaming a field also renames its key in the file.
#define VELMORA_READ_KEY(type, name, init)                                                         \
    ReadInto<type>(store, QStringLiteral(#name), name, init, failure);
#define VELMORA_WRITE_KEY(type, name, init) WriteKey(store, QStringLiteral(#name), name);

// --- One transceiver --------------------------------------------------------------------------

QString TransceiverSettings::Section(int number) {
    return QStringLiteral("/Transceiver/Transceiver%1").arg(number);
}

// The whole struct is reset before the file is opened, so nothing from an earlier load survives.
// That includes HamlibModel and its failure, so LookUpHamlibModel has to run after Load.
bool TransceiverSettings::Load(const QString& fileName, int number,
                               std::exception_ptr* unreadable) {
    *this = TransceiverSettings();
    TXMLIniFile store(fileName);
    if (!store.OpenNode(Section(number), false)) {
        Hand(nullptr, unreadable);
        return false;
    }
    std::exception_ptr failure;
    VELMORA_TRANSCEIVER_KEYS(VELMORA_READ_KEY)
    Hand(failure, unreadable);
    return true;
}

void TransceiverSettings::Save(const QString& fileName, int number) const {
    WriteSection(fileName, Section(number),
                 [this](TXMLIniFile& store) { VELMORA_TRANSCEIVER_KEYS(VELMORA_WRITE_KEY) });
}

void TransceiverSettings::LookUpHamlibModel(const QString& caption) {
    // Both results are cleared first, so afterwards a number of 0 with no failure means that the
    // catalogue gives none.
    HamlibModel = 0;
    HamlibModelFailure = nullptr;
    try {
        HamlibModel =
            HamlibModelNumber(CatalogueFileName(QStringLiteral("Transceiver.xml")), Model, caption);
    } catch (...) {
        HamlibModelFailure = std::current_exception();
    }
}

int HamlibModelNumber(const QString& catalogueFile, const QString& model, const QString& caption) {
    const std::shared_ptr<IXMLModelType> entry =
        FindCatalogueModel(*LoadTransceiverCatalogue(catalogueFile), model);
    const QString text = entry ? entry->Hamlib().trimmed() : QString();
    if (text.isEmpty())
        return 0;
    bool ok = false;
    const int number = text.toInt(&ok);
    // Zero is refused because 0 already stands for "no number" in the return value. "12a", "0" and
    // "-3" throw, while blank text has returned 0 above.
    if (!ok || number <= 0)
        throw ConvertError(QStringLiteral("%1: Transceiver.xml gives the model \"%2\" the Hamlib "
                                          "number \"%3\"; rigctl -l lists the numbers.")
                               .arg(caption, model, text));
    return number;
}

// --- The tuning options -----------------------------------------------------------------------

QString TuningOptions::Section() {
    return QStringLiteral("/Options");
}

bool TuningOptions::Load(const QString& fileName, std::exception_ptr* unreadable) {
    *this = TuningOptions();
    TXMLIniFile store(fileName);
    if (!store.OpenNode(Section(), false)) {
        Hand(nullptr, unreadable);
        return false;
    }
    std::exception_ptr failure;
    VELMORA_TUNING_OPTIONS(VELMORA_READ_KEY)
    Hand(failure, unreadable);
    return true;
}

void TuningOptions::Save(const QString& fileName, const TuningOptions* stored) const {
    // Returns before the store is opened, so an unchanged set of options neither adds the section
    // nor rewrites the file.
    if (stored && *this == *stored)
        return;
// The null test comes first because stored is dereferenced after it. If LookAhead was loaded as
// true and is now false, its key is written; without stored, it is written whatever its value.
#define VELMORA_WRITE_CHANGED_KEY(type, name, init)                                                \
    if (!stored || name != stored->name)                                                           \
        WriteKey(store, QStringLiteral(#name), name);
    WriteSection(fileName, Section(), [this, stored](TXMLIniFile& store) {
        VELMORA_TUNING_OPTIONS(VELMORA_WRITE_CHANGED_KEY)
    });
#undef VELMORA_WRITE_CHANGED_KEY
}

bool TuningOptions::operator==(const TuningOptions& other) const {
#define VELMORA_SAME_KEY(type, name, init) &&name == other.name
    // The leading true gives the first row's && a left operand, so the list expands to true &&
    // LookAhead == other.LookAhead. A new row joins the comparison by itself.
    return true VELMORA_TUNING_OPTIONS(VELMORA_SAME_KEY);
#undef VELMORA_SAME_KEY
}

#undef VELMORA_READ_KEY
#undef VELMORA_WRITE_KEY
