#include "TMeshFileCheck.h"

#include <QByteArrayList>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>
#include <QHash>
#include <QSet>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
// Reads the data after the header in pieces.
class PieceReader
{
public:
    explicit PieceReader(QIODevice* device) : device(device) {}

    bool read(char* to, qint64 size)
    {
        while (size > 0)
        {
            if (pos == buffer.size() && !fill())
                return false;
            const qint64 n = std::min<qint64>(size, buffer.size() - pos);
            memcpy(to, buffer.constData() + pos, static_cast<size_t>(n));
            pos += static_cast<int>(n);
            to += n;
            size -= n;
        }
        return true;
    }

    bool skip(qint64 size)
    {
        while (size > 0)
        {
            if (pos == buffer.size() && !fill())
                return false;
            const qint64 n = std::min<qint64>(size, buffer.size() - pos);
            pos += static_cast<int>(n);
            size -= n;
        }
        return true;
    }

    // The next line without its end; false at the end of the data or when the line
    // is longer than maxLength.
    bool line(QByteArray* text, int maxLength)
    {
        text->clear();
        for (;;)
        {
            if (pos == buffer.size() && !fill())
                return !text->isEmpty();
            const int end = buffer.indexOf('\n', pos);
            const int stop = end < 0 ? buffer.size() : end;
            text->append(buffer.constData() + pos, stop - pos);
            pos = end < 0 ? stop : end + 1;
            if (text->size() > maxLength)
            {
                overlong = true;
                return false;
            }
            if (end >= 0)
                return true;
        }
    }

    // Whether the last line refused was too long rather than missing.
    bool lineTooLong() const { return overlong; }

private:
    bool fill()
    {
        buffer = device->read(1 << 20);
        pos = 0;
        return !buffer.isEmpty();
    }

    QIODevice* device;
    QByteArray buffer;
    int pos = 0;
    bool overlong = false;
};

bool numberToken(const QByteArray& token, double* value)
{
    bool ok = false;
    *value = token.toDouble(&ok);
    return ok;
}

// One reference of a face, line or point statement: "v", "v/t", "v//n" or "v/t/n".
// Indices count from 1; negative ones count back from the last seen. `form` says
// which parts are present, so that a face mixing forms can be told.
bool objReference(const QByteArray& token, const qint64 counts[3], int* form)
{
    const QByteArrayList parts = token.split('/');
    if (parts.size() > 3)
        return false;
    *form = 0;
    for (int i = 0; i < parts.size(); ++i)
    {
        if (parts[i].isEmpty())
        {
            // Only the texture coordinate of "v//n" may be left out.
            if (i != 1 || parts.size() != 3)
                return false;
            continue;
        }
        bool ok = false;
        const qint64 index = parts[i].toLongLong(&ok);
        if (!ok || index == 0 || index > counts[i] || -index > counts[i])
            return false;
        *form |= 1 << i;
    }
    return true;
}

bool numbers(const QByteArrayList& t, int least, int most)
{
    if (t.size() - 1 < least || t.size() - 1 > most)
        return false;
    for (int i = 1; i < t.size(); ++i)
    {
        double value = 0;
        if (!numberToken(t[i], &value))
            return false;
    }
    return true;
}

} // namespace

bool TMeshFileCheck::wellFormedObj(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    PieceReader in(&file);
    qint64 counts[3] = {0, 0, 0}; // v, vt, vn seen so far
    QByteArray line;
    while (in.line(&line, 8000))
    {
        if (line.contains('\0'))
            return false;
        const QByteArrayList t = line.simplified().split(' ');
        const QByteArray& key = t[0];
        if (key.isEmpty() || key.startsWith('#'))
            continue;
        // VTK's reader joins such lines in ways that do not follow the format.
        if (line.trimmed().endsWith('\\'))
            return false;
        if (key == "v")
        {
            if (!numbers(t, 3, 7))
                return false;
            ++counts[0];
        }
        else if (key == "vt")
        {
            if (!numbers(t, 2, 3))
                return false;
            ++counts[1];
        }
        else if (key == "vn")
        {
            if (!numbers(t, 3, 3))
                return false;
            ++counts[2];
        }
        else if (key == "f" || key == "l" || key == "p")
        {
            if (t.size() < 2)
                return false;
            int firstForm = -1;
            for (int i = 1; i < t.size(); ++i)
            {
                int form = 0;
                if (!objReference(t[i], counts, &form) || (key == "p" && form != 1) ||
                    (key == "l" && (form & 4)) || (firstForm >= 0 && form != firstForm))
                    return false;
                firstForm = form;
            }
        }
        else if (key != "g" && key != "o" && key != "s" && key != "usemtl" && key != "mtllib")
            return false;
    }
    // A line too long for the reader stops the loop before the end of the file.
    return !in.lineTooLong();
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
