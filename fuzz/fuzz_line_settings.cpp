// The serial line settings as text, straight from a hand-edited settings file or catalogue:
// baud rate, data bits, stop bits, parity, flow control and delimiter, one text per input line.
// Any text selects some setting; the text read back selects that same setting again.

#include "CPortX.h"
#include "FuzzScratch.h"

#include <QStringList>
#include <cstddef>
#include <cstdint>

namespace {

using Getter = QString (TCPortX::*)() const;
using Setter = void (TCPortX::*)(const QString&);

struct LineSetting {
    const char* Name;
    Getter Get;
    Setter Set;
};

const LineSetting Settings[] = {
    {"BaudRate", &TCPortX::BaudRate, &TCPortX::SetBaudRate},
    {"DataBits", &TCPortX::DataBits, &TCPortX::SetDataBits},
    {"StopBits", &TCPortX::StopBits, &TCPortX::SetStopBits},
    {"Parity", &TCPortX::Parity, &TCPortX::SetParity},
    {"FlowControl", &TCPortX::FlowControl, &TCPortX::SetFlowControl},
    {"Delimiter", &TCPortX::Delimiter, &TCPortX::SetDelimiter},
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static TCPortX port;
    const QStringList texts =
        QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size))
            .split(QLatin1Char('\n'));
    for (int i = 0; i < texts.size(); ++i) {
        const LineSetting& setting = Settings[i % std::size(Settings)];
        (port.*setting.Set)(texts[i]);
        const QString selected = (port.*setting.Get)();
        (port.*setting.Set)(selected);
        if ((port.*setting.Get)() != selected)
            FuzzFinding(setting.Name,
                        texts[i] + " -> " + selected + " -> " + (port.*setting.Get)());
    }
    return 0;
}
