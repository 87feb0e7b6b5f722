/*
 * Captures Qt log messages into one process-wide list while a WarningLog exists. The constructor
 * clears the list and installs a handler that keeps either warnings only or every message. The
 * destructor restores the handler that was installed before.
 */
#include "WarningLog.h"

namespace
{
QStringList& loggedWarnings()
{
    static QStringList list;
    return list;
}

void recordWarning(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    if (type == QtWarningMsg)
        loggedWarnings().append(text);
}

void recordMessage(QtMsgType, const QMessageLogContext&, const QString& text)
{
    loggedWarnings().append(text);
}
} // namespace

WarningLog::WarningLog(bool everyMessage)
{
    loggedWarnings().clear();
    previous = qInstallMessageHandler(everyMessage ? &recordMessage : &recordWarning);
}

WarningLog::~WarningLog()
{
    qInstallMessageHandler(previous);
}

const QStringList& WarningLog::messages() const
{
    return loggedWarnings();
}

bool WarningLog::contains(const QString& text) const
{
    for (const QString& m : loggedWarnings())
        if (m.contains(text))
            return true;
    return false;
}
