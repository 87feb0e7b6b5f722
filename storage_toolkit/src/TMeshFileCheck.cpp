#include "TMeshFileCheck.h"

#include <QByteArrayList>
#include <QFile>
#include <QHash>
#include <QtEndian>

#include <algorithm>

namespace
{
// Bytes of a PLY scalar type in binary files; 0 for an unknown name.
int plyTypeSize(const QByteArray& type)
{
    static const QHash<QByteArray, int> sizes = {
        {"char", 1},  {"uchar", 1},   {"int8", 1},   {"uint8", 1},   {"short", 2}, {"ushort", 2},
        {"int16", 2}, {"uint16", 2},  {"int", 4},    {"uint", 4},    {"int32", 4}, {"uint32", 4},
        {"float", 4}, {"float32", 4}, {"double", 8}, {"float64", 8},
    };
    return sizes.value(type, 0);
}

struct PlyElement
{
    qint64 count = 0;
    qint64 bytesEach = 0; // the least one element takes
};
} // namespace

bool TMeshFileCheck::plausiblePly(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    bool ascii = false;
    QList<PlyElement> elements;
    for (int lines = 0;; ++lines)
    {
        // Without its end VTK's reader refuses the header before reserving anything.
        if (lines > 10000 || file.atEnd())
            return true;
        const QByteArrayList t = file.readLine(1024).simplified().split(' ');
        const QByteArray& key = t[0];
        if (key == "end_header")
            break;
        if (key == "format" && t.size() > 1)
            ascii = t[1] == "ascii";
        else if (key == "element" && t.size() > 2)
        {
            bool ok = false;
            PlyElement e;
            e.count = t[2].toLongLong(&ok);
            if (!ok || e.count < 0)
                return false;
            elements.append(e);
        }
        else if (key == "property" && t.size() > 2 && !elements.isEmpty())
        {
            // Every value takes a digit and a separator in ASCII; a list takes at
            // least its count.
            const QByteArray& type = t[1] == "list" ? t[2] : t[1];
            elements.last().bytesEach += ascii ? 2 : plyTypeSize(type);
        }
    }
    const long double dataBytes = static_cast<long double>(file.size() - file.pos());
    long double needed = 0;
    for (const PlyElement& e : elements)
        // An element without properties is still a line of an ASCII file.
        needed += static_cast<long double>(e.count) * std::max<qint64>(e.bytesEach, ascii ? 1 : 0);
    // The last ASCII value needs no separator after it.
    return needed <= dataBytes + (ascii ? 1 : 0);
}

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
