#include "TLegacyDataCheck.h"

#include "TLegacyGrammar.h"

#include <QFile>

namespace
{
bool walk(const char* data, qint64 size, QString* reason)
{
    TLegacyGrammar grammar(data, size);
    const bool sound = grammar.walk();
    if (!sound && reason)
        *reason = grammar.reason();
    return sound;
}
} // namespace

bool TLegacyDataCheck::plausible(const QByteArray& data, QString* reason)
{
    return walk(data.constData(), data.size(), reason);
}

bool TLegacyDataCheck::plausibleFile(const QString& path, QString* reason)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
    {
        if (reason)
            *reason = "it cannot be opened for reading";
        return false;
    }
    if (file.size() == 0)
        return walk("", 0, reason);
    // Mapped, not read: the data may be large.
    const uchar* data = file.map(0, file.size());
    if (!data)
    {
        const QByteArray all = file.readAll();
        return walk(all.constData(), all.size(), reason);
    }
    const bool sound = walk(reinterpret_cast<const char*>(data), file.size(), reason);
    file.unmap(const_cast<uchar*>(data));
    return sound;
}
