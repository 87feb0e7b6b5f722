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

bool isIntegerType(const QByteArray& type)
{
    return plyTypeSize(type) > 0 && !type.startsWith("float") && type != "double";
}

struct PlyProperty
{
    QByteArray name;
    QByteArray type;      // of the value, or of each item of a list
    QByteArray countType; // empty for a scalar
    bool isList() const { return !countType.isEmpty(); }
};

struct PlyElement
{
    QByteArray name;
    qint64 count = 0;
    QList<PlyProperty> properties;
    // The least bytes one element takes.
    qint64 leastBytes(bool ascii) const
    {
        qint64 bytes = 0;
        for (const PlyProperty& p : properties)
            // Every value takes a digit and a separator in ASCII; a list takes at
            // least its count.
            bytes += ascii ? 2 : plyTypeSize(p.isList() ? p.countType : p.type);
        // An element without properties is still a line of an ASCII file.
        return std::max<qint64>(bytes, ascii ? 1 : 0);
    }
};

// Vertex properties VTK's reader reads as single values.
bool isScalarVertexProperty(const QByteArray& name)
{
    static const QSet<QByteArray> names = {
        "x",           "y",     "z",         "nx",        "ny",          "nz",
        "red",         "green", "blue",      "alpha",     "u",           "v",
        "s",           "t",     "texture_u", "texture_v", "diffuse_red", "diffuse_green",
        "diffuse_blue"};
    return names.contains(name);
}

bool isIndexList(const PlyElement& element, const PlyProperty& property)
{
    return element.name == "face" &&
           (property.name == "vertex_indices" || property.name == "vertex_index");
}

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

// One value of the given type in the file's byte order.
bool binaryValue(PieceReader& in, const QByteArray& type, bool bigEndian, double* value)
{
    char bytes[8];
    const int size = plyTypeSize(type);
    if (!in.read(bytes, size))
        return false;
    if (bigEndian != (Q_BYTE_ORDER == Q_BIG_ENDIAN))
        std::reverse(bytes, bytes + size);
    const auto as = [&bytes](auto v)
    {
        memcpy(&v, bytes, sizeof v);
        return static_cast<double>(v);
    };
    if (type == "char" || type == "int8")
        *value = as(qint8());
    else if (type == "uchar" || type == "uint8")
        *value = as(quint8());
    else if (type == "short" || type == "int16")
        *value = as(qint16());
    else if (type == "ushort" || type == "uint16")
        *value = as(quint16());
    else if (type == "int" || type == "int32")
        *value = as(qint32());
    else if (type == "uint" || type == "uint32")
        *value = as(quint32());
    else if (type == "float" || type == "float32")
        *value = as(float());
    else
        *value = as(double());
    return true;
}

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

// zlib expands a block at most about 1032 times; a little more is allowed for the
// headers.
constexpr long double maxExpansion = 1100.0L;

// Reads the words of VTK's binary array headers from a base64 text or raw bytes.
class HeaderWords
{
public:
    HeaderWords(const QByteArray& data, qint64 at, bool base64, int wordSize, bool bigEndian)
        : data(data), at(at), base64(base64), wordSize(wordSize), bigEndian(bigEndian)
    {
    }

    // The first `count` words; false when the data holds fewer.
    bool words(qint64 count, QList<quint64>* values) const
    {
        const qint64 bytes = count * wordSize;
        QByteArray raw;
        if (base64)
        {
            const qint64 chars = (bytes + 2) / 3 * 4;
            if (at + chars > data.size())
                return false;
            raw = QByteArray::fromBase64(data.mid(int(at), int(chars)));
        }
        else
        {
            if (at + bytes > data.size())
                return false;
            raw = data.mid(int(at), int(bytes));
        }
        if (raw.size() < bytes)
            return false;
        values->clear();
        for (qint64 i = 0; i < count; ++i)
        {
            quint64 v = 0;
            for (int b = 0; b < wordSize; ++b)
            {
                const int index = int(i * wordSize) + (bigEndian ? b : wordSize - 1 - b);
                v = v << 8 | static_cast<unsigned char>(raw[index]);
            }
            values->append(v);
        }
        return true;
    }

    // The bytes left from the header on, as raw bytes.
    qint64 bytesLeft() const
    {
        const qint64 left = data.size() - at;
        return base64 ? left / 4 * 3 + 3 : left;
    }

private:
    const QByteArray& data;
    qint64 at;
    bool base64;
    int wordSize;
    bool bigEndian;
};

// Whether the binary array starting at `at` holds what its header declares.
bool binaryArrayFits(const HeaderWords& header, bool compressed, int wordSize)
{
    QList<quint64> words;
    if (!compressed)
        return header.words(1, &words) && words[0] <= quint64(header.bytesLeft());
    if (!header.words(3, &words))
        return false;
    const quint64 blocks = words[0];
    const quint64 blockSize = words[1];
    const quint64 lastBlockSize = words[2];
    // Each block's compressed size is one more header word.
    if (blocks > quint64(header.bytesLeft() / wordSize) ||
        !header.words(3 + qint64(blocks), &words))
        return false;
    long double compressedBytes = 0;
    for (qint64 i = 3; i < words.size(); ++i)
    {
        compressedBytes += words[int(i)];
        // Every block but the last expands to the full block size.
        if (i + 1 < words.size() && blockSize > maxExpansion * words[int(i)] + 64.0L)
            return false;
    }
    // The last block may be shorter than the others.
    const long double declared = blocks == 0 ? 0.0L
                                             : static_cast<long double>(blocks - 1) * blockSize +
                                                   (lastBlockSize != 0 ? lastBlockSize : blockSize);
    return compressedBytes <= header.bytesLeft() &&
           declared <= maxExpansion * compressedBytes + 64.0L * blocks;
}

// VTK's reader reads a line of an ASCII file into a buffer of 4096 bytes.
constexpr int maxAsciiLine = 4000;

class PlyCheck
{
public:
    explicit PlyCheck(QFile* file) : file(file) {}

    TMeshFileCheck::Verdict run()
    {
        if (!header() || !hasVertexCoordinates() || !facesHaveIndices())
            return TMeshFileCheck::Malformed;
        long double needed = 0;
        for (const PlyElement& e : elements)
            needed += static_cast<long double>(e.count) * e.leastBytes(ascii);
        const long double dataBytes = static_cast<long double>(file->size() - file->pos());
        // The last ASCII value needs no separator after it.
        if (needed > dataBytes + (ascii ? 1 : 0))
            return TMeshFileCheck::Oversized;
        return data() ? TMeshFileCheck::Sound : TMeshFileCheck::Malformed;
    }

private:
    bool header()
    {
        QByteArrayList lines;
        for (int i = 0;; ++i)
        {
            if (i > 10000 || file->atEnd())
                return false;
            const QByteArray line = file->readLine(1024);
            if (!line.endsWith('\n'))
                return false;
            const QByteArrayList t = line.simplified().split(' ');
            const QByteArray& key = t[0];
            if (i == 0)
            {
                if (line.trimmed() != "ply")
                    return false;
                continue;
            }
            if (i == 1)
            {
                if (key != "format" || t.size() != 3)
                    return false;
                ascii = t[1] == "ascii";
                bigEndian = t[1] == "binary_big_endian";
                if (!ascii && !bigEndian && t[1] != "binary_little_endian")
                    return false;
                continue;
            }
            if (key == "end_header" && t.size() == 1)
                return true;
            if (key == "comment" || key == "obj_info")
                continue;
            if (key == "element")
            {
                bool ok = false;
                PlyElement e;
                e.name = t.value(1);
                e.count = t.value(2).toLongLong(&ok);
                if (t.size() != 3 || !ok || e.count < 0 || e.count > (qint64(1) << 40))
                    return false;
                for (const PlyElement& other : elements)
                    if (other.name == e.name)
                        return false;
                elements.append(e);
                if (e.name == "vertex")
                    vertexCount = e.count;
                continue;
            }
            if (key != "property" || elements.isEmpty())
                return false;
            PlyProperty p;
            if (t.value(1) == "list")
            {
                if (t.size() != 5 || !isIntegerType(t[2]) || plyTypeSize(t[3]) == 0)
                    return false;
                p.countType = t[2];
                p.type = t[3];
                p.name = t[4];
            }
            else
            {
                if (t.size() != 3 || plyTypeSize(t[1]) == 0)
                    return false;
                p.type = t[1];
                p.name = t[2];
            }
            PlyElement& e = elements.last();
            for (const PlyProperty& other : e.properties)
                if (other.name == p.name)
                    return false;
            if (e.name == "vertex" && p.isList() && isScalarVertexProperty(p.name))
                return false;
            if (e.name == "face" && !p.isList() &&
                (p.name == "vertex_indices" || p.name == "vertex_index"))
                return false;
            e.properties.append(p);
        }
    }

    // VTK's reader looks up the vertex element and its coordinates without checking
    // that they are there.
    bool hasVertexCoordinates() const
    {
        for (const PlyElement& e : elements)
        {
            if (e.name != "vertex")
                continue;
            int found = 0;
            for (const PlyProperty& p : e.properties)
                found += !p.isList() && (p.name == "x" || p.name == "y" || p.name == "z");
            return found == 3;
        }
        return false;
    }

    // A face element without its index list makes VTK's reader free what it never
    // allocated.
    bool facesHaveIndices() const
    {
        for (const PlyElement& e : elements)
        {
            if (e.name != "face")
                continue;
            for (const PlyProperty& p : e.properties)
                if (isIndexList(e, p))
                    return true;
            return false;
        }
        return true;
    }

    bool indexInRange(double index) const { return index >= 0 && index < vertexCount; }

    bool data()
    {
        PieceReader in(file);
        QByteArray line;
        for (const PlyElement& e : elements)
            for (qint64 i = 0; i < e.count; ++i)
                if (ascii ? !asciiElement(in, e, &line) : !binaryElement(in, e))
                    return false;
        return true;
    }

    bool asciiElement(PieceReader& in, const PlyElement& e, QByteArray* line) const
    {
        if (!in.line(line, maxAsciiLine))
            return false;
        const QByteArrayList t = line->simplified().split(' ');
        int next = 0;
        const auto take = [&](double* value)
        { return next < t.size() && !t[next].isEmpty() && numberToken(t[next++], value); };
        for (const PlyProperty& p : e.properties)
        {
            double value = 0;
            if (!take(&value))
                return false;
            if (!p.isList())
                continue;
            if (value < 0 || value != std::floor(value))
                return false;
            const qint64 items = static_cast<qint64>(value);
            if (items > t.size() - next)
                return false;
            for (qint64 k = 0; k < items; ++k)
                if (!take(&value) || (isIndexList(e, p) && !indexInRange(value)))
                    return false;
        }
        return true;
    }

    bool binaryElement(PieceReader& in, const PlyElement& e) const
    {
        for (const PlyProperty& p : e.properties)
        {
            if (!p.isList())
            {
                if (!in.skip(plyTypeSize(p.type)))
                    return false;
                continue;
            }
            double count = 0;
            if (!binaryValue(in, p.countType, bigEndian, &count) || count < 0)
                return false;
            const qint64 items = static_cast<qint64>(count);
            if (!isIndexList(e, p))
            {
                if (!in.skip(items * plyTypeSize(p.type)))
                    return false;
                continue;
            }
            for (qint64 k = 0; k < items; ++k)
            {
                double index = 0;
                if (!binaryValue(in, p.type, bigEndian, &index) || !indexInRange(index))
                    return false;
            }
        }
        return true;
    }

    QFile* file;
    bool ascii = false;
    bool bigEndian = false;
    QList<PlyElement> elements;
    qint64 vertexCount = 0;
};
} // namespace

TMeshFileCheck::Verdict TMeshFileCheck::checkPly(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Malformed;
    return PlyCheck(&file).run();
}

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

bool TMeshFileCheck::plausibleXml(const QString& path, int depth)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    const long double budget = maxExpansion * std::max<qint64>(bytes.size(), 1);
    // The XML part ends where appended data begins: from its '_' on, bytes are data.
    const int appendedTag = bytes.indexOf("<AppendedData");
    const int appendedStart = appendedTag < 0 ? -1 : bytes.indexOf('_', appendedTag);
    const QByteArray xmlPart =
        appendedStart < 0 ? bytes : bytes.left(appendedStart) + "</AppendedData></VTKFile>";

    QXmlStreamReader xml(xmlPart);
    int wordSize = 4;
    bool bigEndian = false;
    bool compressed = false;
    bool appendedBase64 = false;
    struct Appended
    {
        qint64 offset;
    };
    QList<Appended> appended;
    bool inPoints = false;
    while (!xml.atEnd())
    {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QXmlStreamAttributes a = xml.attributes();
        const auto number = [&a](const char* name, bool* ok)
        { return a.value(QLatin1String(name)).toString().toLongLong(ok); };
        const QStringRef tag = xml.name();
        if (tag == QLatin1String("VTKFile"))
        {
            wordSize = a.value("header_type") == QLatin1String("UInt64") ? 8 : 4;
            bigEndian = a.value("byte_order") == QLatin1String("BigEndian");
            compressed = !a.value("compressor").isEmpty();
        }
        // Every count a piece or array declares must fit in what the file can expand to.
        for (const QXmlStreamAttribute& attribute : a)
        {
            if (!attribute.name().startsWith(QLatin1String("NumberOf")))
                continue;
            bool ok = false;
            const qint64 n = attribute.value().toString().toLongLong(&ok);
            if (ok && (n < 0 || n > budget))
                return false;
        }
        if (tag == QLatin1String("Points"))
            inPoints = true;
        if (tag == QLatin1String("DataArray"))
        {
            bool ok = false;
            const qint64 components = number("NumberOfComponents", &ok);
            if (ok && components > 4096)
                return false;
            // VTK's reader refuses points of another width and leaks as it does.
            if (inPoints && (!ok || components != 3))
                return false;
            inPoints = false;
            const QStringRef format = a.value("format");
            if (format == QLatin1String("appended"))
            {
                const qint64 offset = number("offset", &ok);
                if (!ok || offset < 0)
                    return false;
                appended.append({offset});
            }
            else if (format == QLatin1String("binary"))
            {
                const QByteArray text = xml.readElementText().toLatin1().trimmed();
                if (!binaryArrayFits(HeaderWords(text, 0, true, wordSize, bigEndian), compressed,
                                     wordSize))
                    return false;
            }
        }
        else if (tag == QLatin1String("AppendedData"))
            appendedBase64 = a.value("encoding") == QLatin1String("base64");
        else if (tag == QLatin1String("DataSet") && depth == 0)
        {
            // A multiblock file names the files VTK reads next.
            const QString name = a.value("file").toString();
            if (!name.isEmpty())
            {
                const QString member =
                    QFileInfo(name).isAbsolute() ? name : QFileInfo(path).dir().filePath(name);
                if (QFileInfo(member).isFile() && !plausibleXml(member, depth + 1))
                    return false;
            }
        }
    }
    if (!appended.isEmpty())
    {
        if (appendedStart < 0)
            return false;
        const QByteArray data = bytes.mid(appendedStart + 1);
        for (const Appended& array : appended)
            if (array.offset >= data.size() ||
                !binaryArrayFits(
                    HeaderWords(data, array.offset, appendedBase64, wordSize, bigEndian),
                    compressed, wordSize))
                return false;
    }
    return true;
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
