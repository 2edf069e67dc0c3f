#pragma once
// Reading one string of a file's version resource by its standard name.

#include <QString>

// Indexes of the standard version-resource string names.
namespace VersionKey {
enum : int {
    Comments = 0,
    CompanyName = 1,
    FileDescription = 2,
    FileVersion = 3,
    InternalName = 4,
    LegalCopyright = 5,
    LegalTrademarks = 6,
    OriginalFilename = 7,
    PrivateBuild = 8,
    ProductName = 9,
    ProductVersion = 10,
    SpecialBuild = 11,
};
}

// The name for a key (0..11); throws Error for any other index.
QString VersionKeyName(int Key);

// Value receives the string named by Key from FileName's version resource, looked up under the
// first entry of the resource's translation table only ("\StringFileInfo\<language><code
// page>\<name>", each as four upper-case hexadecimal digits). Value is left as it was when the
// file has no resource or the resource has no (non-empty) string of that name. A resource
// without a translation table throws Error "情報の取得に失敗しました".
void GetVersionInfoValue(const QString& FileName, int Key, QString& Value);
