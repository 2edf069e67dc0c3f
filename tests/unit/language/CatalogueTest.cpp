// The English catalogue as kept in the repository: every text the program shows has its English
// form, finished, and none of them is left in Japanese.
#include "TempFolder.h"

#include <QDir>
#include <QProcess>
#include <QSet>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <memory>

namespace {

// Checks the catalogue from two sides. One test walks its entries for missing, empty, unfinished
// or Japanese translations; another has the update script build a fresh catalogue and compares
// both as sets of keys. Both read through EntriesOf, which flattens the XML into a list and gives
// an empty list for a file that does not parse, so both assert a non-empty list before they judge
// it. A third test pins the character ranges on which the Japanese check rests.
struct Entry {
    QString context, source, translation, type;
    bool hasTranslation = false;
};

QString TextOf(const xmlNode* node) {
    // xmlNodeGetContent hands over a buffer that the caller must free. xmlFree is itself a
    // function pointer, so its decltype serves as the deleter type; xmlFreeDoc below is a function
    // and needs the "&".
    std::unique_ptr<xmlChar, decltype(xmlFree)> text(xmlNodeGetContent(node), xmlFree);
    return text ? QString::fromUtf8(reinterpret_cast<const char*>(text.get())) : QString();
}

QString AttributeOf(const xmlNode* node, const char* name) {
    std::unique_ptr<xmlChar, decltype(xmlFree)> value(
        xmlGetProp(node, reinterpret_cast<const xmlChar*>(name)), xmlFree);
    // A missing attribute gives a null QString, so the callers' isEmpty() treats it like an empty
    // one.
    return value ? QString::fromUtf8(reinterpret_cast<const char*>(value.get())) : QString();
}

bool Named(const xmlNode* node, const char* name) {
    return node->type == XML_ELEMENT_NODE && xmlStrEqual(node->name, BAD_CAST name);
}

QList<Entry> EntriesOf(const char* file) {
    // NONET keeps the parser from fetching anything over the network. The document owns all nodes,
    // but the entries hold copies of the texts and outlive it.
    std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)> doc(xmlReadFile(file, nullptr, XML_PARSE_NONET),
                                                       xmlFreeDoc);
    QList<Entry> entries;
    if (!doc)
        return entries;
    for (xmlNode* context = xmlDocGetRootElement(doc.get())->children; context;
         context = context->next) {
        if (!Named(context, "context"))
            continue;
        QString name;
        for (xmlNode* child = context->children; child; child = child->next) {
            if (Named(child, "name"))
                name = TextOf(child);
            if (!Named(child, "message"))
                continue;
            // The context's name is copied as read so far, so <name> has to come before the
            // messages, as it does in Qt's .ts files.
            Entry entry{name, {}, {}, {}};
            for (xmlNode* part = child->children; part; part = part->next) {
                if (Named(part, "source"))
                    entry.source = TextOf(part);
                if (Named(part, "translation")) {
                    // Tells a message without a <translation> element from one whose element is
                    // empty.
                    entry.hasTranslation = true;
                    entry.translation = TextOf(part);
                    entry.type = AttributeOf(part, "type");
                }
            }
            entries << entry;
        }
    }
    return entries;
}

// Kana, the CJK ideographs and the full-width forms: a text holding one is not English.
bool HoldsJapanese(const QString& text) {
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if ((u >= 0x3000 && u <= 0x30FF) || (u >= 0x4E00 && u <= 0x9FFF) ||
            (u >= 0xFF00 && u <= 0xFFEF))
            return true;
    }
    return false;
}

// The same text in two contexts gives two keys, while repeats within one context fall together.
// The translation is no part of the key.
QSet<QString> KeysOf(const QList<Entry>& entries) {
    QSet<QString> keys;
    for (const Entry& entry : entries)
        keys.insert(entry.context + QStringLiteral(": ") + entry.source);
    return keys;
}

QString Listed(QSet<QString> keys) {
    QStringList sorted(keys.begin(), keys.end());
    sorted.sort();
    return sorted.join('\n');
}

} // namespace

TEST(EnglishCatalogue, EveryTextHasAFinishedEnglishForm) {
    const QList<Entry> entries = EntriesOf(VELMORA_ENGLISH_CATALOGUE);
    // Without this an unreadable file would give no entries and every check below except the last
    // would pass.
    ASSERT_GT(entries.size(), 100) << "the catalogue " << VELMORA_ENGLISH_CATALOGUE;
    QStringList unfinished, japanese, untranslated;
    int ownJapanese = 0;
    for (const Entry& entry : entries) {
        const QString where = entry.context + ": " + entry.source;
        // A finished translation carries no type attribute in a .ts file, so any value, such as
        // "unfinished", counts against it.
        if (!entry.hasTranslation || !entry.type.isEmpty() || entry.translation.isEmpty())
            unfinished << where;
        else if (HoldsJapanese(entry.translation))
            japanese << where;
        // Judged apart from the branches above: a Japanese text copied into its own translation is
        // listed both there and as untranslated.
        if (HoldsJapanese(entry.source)) {
            ++ownJapanese;
            if (entry.translation == entry.source)
                untranslated << where;
        }
    }
    EXPECT_TRUE(unfinished.isEmpty()) << "unfinished (scripts/update-translations.sh fills the "
                                         "English ones; translate the rest):\n"
                                      << unfinished.join('\n').toStdString();
    EXPECT_TRUE(japanese.isEmpty()) << japanese.join('\n').toStdString();
    EXPECT_TRUE(untranslated.isEmpty()) << untranslated.join('\n').toStdString();
    // The options dialog's buttons and the address message at least.
    EXPECT_GE(ownJapanese, 4);
}

TEST(EnglishCatalogue, TheCheckSeesAnUnfinishedOrJapaneseEntry) {
    EXPECT_TRUE(HoldsJapanese(QStringLiteral(u"取消し")));
    EXPECT_TRUE(HoldsJapanese(QStringLiteral(u"アドレス")));
    // The signs beyond ASCII here, U+00B0, U+2026 and U+2212, all lie below 0x3000, where the
    // first range starts.
    EXPECT_FALSE(HoldsJapanese(QStringLiteral(u"Elevation 12.4° … −3.278 kHz")));
}

TEST(EnglishCatalogue, HoldsEveryTextOfTheSourcesAndNoOther) {
    TempFolder folder;
    const QString fresh = QDir(folder.Path()).filePath(QStringLiteral("fresh.ts"));
    QProcess update;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LUPDATE"), QStringLiteral(VELMORA_LUPDATE));
    update.setProcessEnvironment(environment);
    update.start(QStringLiteral("bash"),
                 {QStringLiteral(VELMORA_SOURCE_DIR "/scripts/update-translations.sh"), fresh});
    // Also false when bash could not be started at all; the script gets two minutes.
    ASSERT_TRUE(update.waitForFinished(120000));
    ASSERT_EQ(update.exitCode(), 0) << update.readAllStandardError().toStdString();

    const QSet<QString> kept = KeysOf(EntriesOf(VELMORA_ENGLISH_CATALOGUE));
    const QSet<QString> now = KeysOf(EntriesOf(fresh.toLocal8Bit().constData()));
    // An empty fresh list would make the first difference below empty and let it pass.
    ASSERT_FALSE(now.isEmpty());
    EXPECT_TRUE((now - kept).isEmpty())
        << "texts missing from the catalogue (run scripts/update-translations.sh):\n"
        << Listed(now - kept).toStdString();
    EXPECT_TRUE((kept - now).isEmpty()) << "texts the sources no longer show:\n"
                                        << Listed(kept - now).toStdString();
}
