#include "WarningLog.h"

namespace
{
QStringList* current = nullptr;

void collect(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (current && type == QtWarningMsg)
        current->append(message);
}
} // namespace

WarningLog::WarningLog() : previous(qInstallMessageHandler(collect))
{
    current = &collected;
}

WarningLog::~WarningLog()
{
    qInstallMessageHandler(previous);
    current = nullptr;
}

bool WarningLog::contains(const QString& text) const
{
    for (const QString& m : collected)
        if (m.contains(text))
            return true;
    return false;
}
