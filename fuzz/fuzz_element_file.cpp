// Element files as downloaded, any bytes: two-line text, OMM JSON, CSV or XML, told from the
// content. A file that holds nothing usable is an ElementError; a damaged set is skipped and
// named; a set read is one the orbit model may be given. Nothing else may come out.

#include "ElementFile.h"
#include "FuzzScratch.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        const ElementFile file = ElementFile::Parse(
            QByteArray(reinterpret_cast<const char*>(data), int(size)), QStringLiteral("fuzz"));
        if (file.Sets().empty())
            FuzzFinding("a file without a set was accepted", QString());
        for (const TwoLineElements& set : file.Sets()) {
            if (set.CatalogNumber < 0 || set.CatalogNumber > 999999999 ||
                !(set.MeanMotionRevPerDay > 0))
                FuzzFinding("a set out of range", set.DisplayName());
            try {
                file.Find(set.Name, set.CatalogNumber);
                file.Find(set.Name);
            } catch (const ElementError&) {
            }
        }
        (void)file.Warnings();
    } catch (const ElementError&) {
    }
    return 0;
}
