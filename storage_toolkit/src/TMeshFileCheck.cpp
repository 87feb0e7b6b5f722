#include "TMeshFileCheck.h"

#include <QFile>
#include <QtEndian>

bool TMeshFileCheck::plausibleStl(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // VTK takes a file for binary when at least 5% of its first 256 bytes are no
    // text; an ASCII file declares no count.
    const QByteArray head = file.read(256);
    int nonText = 0;
    for (char c : head)
    {
        const auto u = static_cast<unsigned char>(c);
        nonText += (u >= 0x20 && u < 0x80) || u == '\n' || u == '\r' || u == '\t' ? 0 : 1;
    }
    if (head.size() < 84 || nonText < 0.05 * head.size())
        return true;
    const qint64 triangles = qFromLittleEndian<quint32>(head.constData() + 80);
    return 84 + 50 * triangles <= file.size();
}
