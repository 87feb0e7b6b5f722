#ifndef QTGTESTPRINTERS_H
#define QTGTESTPRINTERS_H

#include <QString>
#include <QStringList>

#include <ostream>

// GoogleTest prints QString and QStringList as readable text in failure messages
// (otherwise it shows them as lists of bytes).
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

inline void PrintTo(const QStringList& list, std::ostream* os)
{
    *os << '{';
    for (int i = 0; i < list.size(); ++i)
        *os << (i ? ", \"" : "\"") << list[i].toStdString() << '"';
    *os << '}';
}

#endif
