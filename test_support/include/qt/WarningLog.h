#ifndef WARNINGLOG_H
#define WARNINGLOG_H

#include <QStringList>
#include <QtGlobal>

// Collects the Qt warnings logged while it exists, or every message (debug lines too).
class WarningLog
{
public:
    explicit WarningLog(bool everyMessage = false);
    ~WarningLog();
    WarningLog(const WarningLog&) = delete;
    WarningLog& operator=(const WarningLog&) = delete;

    const QStringList& messages() const;
    // Some warning contains text.
    bool contains(const QString& text) const;

private:
    QtMessageHandler previous;
};

#endif
