/*
 * Runs TLegacyGrammar over legacy VTK data held in memory or in a mapped file and passes the
 * grammar's first failed rule out as the reason.
 */
#include "TLegacyDataCheck.h"

#include "TLegacyGrammar.h"
#include "TMappedFile.h"

namespace
{
bool walk(const char* data, qint64 size, QString* reason)
{
    TLegacyGrammar grammar(data, size);
    const bool sound = grammar.walk();
    // The reason is written only on failure and only when a target string was given.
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
    // The file is mapped rather than copied, and the mapping stays valid until this function
    // returns.
    const TMappedFile file(path);
    if (!file.isOpen())
    {
        if (reason)
            *reason = "it cannot be opened for reading";
        return false;
    }
    return walk(file.data(), file.size(), reason);
}
