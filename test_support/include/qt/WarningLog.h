#ifndef WARNINGLOG_H
#define WARNINGLOG_H

#include <QString>
#include <QStringList>
#include <QtGlobal>

// Collects the Qt warnings logged while it exists (one at a time):
//   WarningLog log;
//   filter->execute(&doc);
//   EXPECT_TRUE(log.contains("TMyFilter"));
class WarningLog
{
public:
    WarningLog();
    ~WarningLog();
    WarningLog(const WarningLog&) = delete;
    WarningLog& operator=(const WarningLog&) = delete;

    const QStringList& messages() const { return collected; }
    // True when one message contains text.
    bool contains(const QString& text) const;

private:
    QtMessageHandler previous;
    QStringList collected;
};

#endif
