#include "TXmlBlockCheck.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStringList>

#include <algorithm>
#include <cmath>

#include <cstdint>
#include <vector>

namespace
{
const char* const oversized = "it declares more data than it holds";
const char* const malformed = "malformed file";

// The most a compressed byte expands to, with some room for each block's own
// header: zlib 1032, LZ4 255, LZMA (in xz streams) a few thousand.
double expansionOf(const QByteArray& compressor)
{
    if (compressor.contains("LZ4"))
        return 256;
    if (compressor.contains("LZMA"))
        return 16384;
    return 1040;
}
constexpr double blockSlack = 64;
constexpr int maxDepth = 8;

// The file read forward in pieces, with its position.
class Stream
{
public:
    explicit Stream(QFile* file) : file(file) {}

    int get()
    {
        if (pos == buffer.size())
        {
            start += buffer.size();
            buffer = file->read(1 << 20);
            pos = 0;
            if (buffer.isEmpty())
                return -1;
        }
        return static_cast<unsigned char>(buffer[pos++]);
    }
    // The offset in the file of the next byte get() gives.
    qint64 offset() const { return start + pos; }

private:
    QFile* file;
    QByteArray buffer;
    int pos = 0;
    qint64 start = 0;
};

struct Tag
{
    QByteArray name;
    QHash<QByteArray, QByteArray> attributes;
    bool closing = false;
    bool empty = false; // "<name ... />"
};

// The tag after a '<'; false when the file ends inside it or it is longer than any
// tag VTK writes.
bool readTag(Stream& in, Tag* tag)
{
    QByteArray text;
    for (int c; (c = in.get()) != '>';)
    {
        if (c < 0 || text.size() > (1 << 20))
            return false;
        text.append(char(c));
        // Comments and declarations may hold '>' of their own only in comments.
        if (text == "!--")
        {
            QByteArray end;
            for (int d; (d = in.get()) >= 0;)
            {
                end.append(char(d));
                if (end.endsWith("-->"))
                    return true;
                if (end.size() > 2)
                    end.remove(0, end.size() - 2);
            }
            return false;
        }
    }
    tag->attributes.clear();
    tag->closing = text.startsWith('/');
    tag->empty = text.endsWith('/');
    int i = tag->closing ? 1 : 0;
    const auto space = [&](int at) { return at < text.size() && QChar(text[at]).isSpace(); };
    int nameEnd = i;
    while (nameEnd < text.size() && !space(nameEnd) && text[nameEnd] != '/')
        ++nameEnd;
    tag->name = text.mid(i, nameEnd - i);
    for (i = nameEnd; i < text.size();)
    {
        while (i < text.size() && (space(i) || text[i] == '/'))
            ++i;
        const int eq = text.indexOf('=', i);
        if (eq < 0)
            break;
        const QByteArray key = text.mid(i, eq - i).trimmed();
        int q = eq + 1;
        while (space(q))
            ++q;
        if (q >= text.size() || (text[q] != '"' && text[q] != '\''))
            break;
        const int close = text.indexOf(text[q], q + 1);
        if (close < 0)
            break;
        tag->attributes.insert(key, text.mid(q + 1, close - q - 1));
        i = close + 1;
    }
    return true;
}

int base64Value(int c)
{
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}

QByteArray fromBase64(const QByteArray& chars)
{
    return QByteArray::fromBase64(chars);
}

// How a file's binary arrays are laid out.
struct Layout
{
    int wordSize = 4;
    bool bigEndian = false;
    bool compressed = false;
    double expansion = 1040;

    quint64 word(const QByteArray& bytes, int index) const
    {
        quint64 v = 0;
        for (int b = 0; b < wordSize; ++b)
        {
            const int at = index * wordSize + (bigEndian ? b : wordSize - 1 - b);
            v = v << 8 | static_cast<unsigned char>(bytes[at]);
        }
        return v;
    }
};

// A compressed array's header: block count, block size, last block size, then the
// compressed size of each block.
struct BlockHeader
{
    quint64 blocks = 0;
    quint64 blockSize = 0;
    quint64 lastBlockSize = 0;
    std::vector<quint64> sizes;

    // The bytes the blocks take compressed; -1 when the header is inconsistent or
    // declares more than the compressor can expand them to.
    double compressedBytes(const Layout& layout) const
    {
        // VTK's reader takes a last block size without blocks for a block it never
        // read.
        if (lastBlockSize > blockSize || (blocks == 0 && lastBlockSize != 0))
            return -1;
        double total = 0;
        for (size_t i = 0; i < sizes.size(); ++i)
        {
            const bool last = i + 1 == sizes.size();
            const quint64 expanded = last && lastBlockSize != 0 ? lastBlockSize : blockSize;
            if (double(expanded) > layout.expansion * double(sizes[i]) + blockSlack)
                return -1;
            total += double(sizes[i]);
        }
        return total;
    }
};

class Check
{
public:
    Check(const QString& path, int depth) : path(path), depth(depth) {}

    bool run(QString* reason)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return fail(reason, malformed);
        fileSize = file.size();
        if (!scan(&file) || !checkAppended(&file) || !checkMembers())
            return fail(reason, why);
        return true;
    }

private:
    bool fail(QString* reason, const char* text) const
    {
        if (reason)
            *reason = QString::fromLatin1(text);
        return false;
    }

    bool scan(QFile* file)
    {
        Stream in(file);
        Tag tag;
        bool inPoints = false;
        for (int c; (c = in.get()) >= 0;)
        {
            if (c != '<')
                continue;
            if (!readTag(in, &tag))
                return refuse(malformed);
            if (tag.closing || tag.name.startsWith('?') || tag.name.startsWith('!'))
                continue;
            for (auto a = tag.attributes.cbegin(); a != tag.attributes.cend(); ++a)
            {
                if (!a.key().startsWith("NumberOf"))
                    continue;
                bool ok = false;
                const qint64 n = a.value().trimmed().toLongLong(&ok);
                // Every counted item takes at least a byte once expanded.
                const double budget =
                    (layout.compressed ? layout.expansion : 1.0) * double(fileSize) + blockSlack;
                if (ok && (n < 0 || double(n) > budget))
                    return refuse(oversized);
            }
            if (tag.name == "VTKFile")
            {
                layout.wordSize = tag.attributes.value("header_type") == "UInt64" ? 8 : 4;
                layout.bigEndian = tag.attributes.value("byte_order") == "BigEndian";
                const QByteArray compressor = tag.attributes.value("compressor");
                layout.compressed = !compressor.isEmpty();
                layout.expansion = expansionOf(compressor);
            }
            else if (tag.name == "Points")
                inPoints = true;
            else if (tag.name == "DataArray")
            {
                if (!dataArray(tag, inPoints, in))
                    return false;
                inPoints = false;
            }
            else if (tag.name == "AppendedData")
            {
                appendedBase64 = tag.attributes.value("encoding") == "base64";
                // The data starts after the '_' that follows the tag.
                for (int d; (d = in.get()) != '_';)
                    if (d < 0)
                        return refuse(oversized);
                appendedStart = in.offset();
                return true;
            }
            else if (tag.name == "DataSet" && tag.attributes.contains("file"))
                members.append(QString::fromUtf8(tag.attributes.value("file")));
        }
        return true;
    }

    bool dataArray(const Tag& tag, bool inPoints, Stream& in)
    {
        bool ok = false;
        const qint64 components =
            tag.attributes.value("NumberOfComponents", "1").trimmed().toLongLong(&ok);
        if (ok && (components < 1 || components > 4096))
            return refuse(malformed);
        // VTK's reader refuses points of another width and leaks as it does.
        if (inPoints && (!ok || components != 3))
            return refuse(malformed);
        const QByteArray format = tag.attributes.value("format");
        if (format == "appended")
        {
            const qint64 offset = tag.attributes.value("offset").trimmed().toLongLong(&ok);
            if (!ok || offset < 0)
                return refuse(malformed);
            appended.push_back(offset);
            return true;
        }
        if (format != "binary" || tag.empty)
            return true;
        return inlineArray(in);
    }

    // The base64 text of an inline binary array up to the next tag: its header
    // decoded, the rest counted.
    bool inlineArray(Stream& in)
    {
        QByteArray head;
        qint64 headChars = 4 * ((qint64(3) * layout.wordSize + 2) / 3);
        qint64 rest = 0;
        bool headerKnown = !layout.compressed;
        if (!layout.compressed)
            headChars = 4 * ((qint64(layout.wordSize) + 2) / 3);
        BlockHeader header;
        int c;
        while ((c = in.get()) >= 0 && c != '<')
        {
            if (base64Value(c) < 0 && c != '=')
                continue;
            if (head.size() < headChars)
            {
                head.append(char(c));
                if (layout.compressed && head.size() == headChars && !headerKnown)
                {
                    const QByteArray words = fromBase64(head);
                    if (words.size() < 3 * layout.wordSize)
                        return refuse(malformed);
                    header.blocks = layout.word(words, 0);
                    // Each block's size is one more word of the header.
                    if (double(header.blocks) * layout.wordSize > double(fileSize))
                        return refuse(oversized);
                    headChars = 4 * ((qint64(3 + header.blocks) * layout.wordSize + 2) / 3);
                    headerKnown = true;
                }
                continue;
            }
            ++rest;
        }
        if (c < 0 || head.size() < headChars)
            return refuse(oversized);
        const QByteArray words = fromBase64(head);
        const double restBytes = double(rest) / 4 * 3;
        if (!layout.compressed)
        {
            // The count and the data are one text or two; either way the data fits.
            const double declared = double(layout.word(words, 0));
            return declared <= restBytes + double(words.size() - layout.wordSize) ||
                   refuse(oversized);
        }
        if (!readHeader(words, &header))
            return refuse(oversized);
        const double compressed = header.compressedBytes(layout);
        if (compressed < 0 || compressed > restBytes)
            return refuse(oversized);
        return true;
    }

    bool readHeader(const QByteArray& words, BlockHeader* header) const
    {
        if (words.size() < 3 * layout.wordSize)
            return false;
        header->blocks = layout.word(words, 0);
        if (double(words.size() / layout.wordSize) < 3.0 + double(header->blocks))
            return false;
        header->blockSize = layout.word(words, 1);
        header->lastBlockSize = layout.word(words, 2);
        header->sizes.resize(size_t(header->blocks));
        for (quint64 i = 0; i < header->blocks; ++i)
            header->sizes[size_t(i)] = layout.word(words, int(3 + i));
        return true;
    }

    // The bytes from `at` on in the appended section, decoded when it is base64.
    bool readAppended(QFile* file, qint64 at, qint64 bytes, QByteArray* out) const
    {
        if (appendedBase64)
        {
            const qint64 chars = 4 * ((bytes + 2) / 3);
            if (at + chars > sectionLength || !file->seek(appendedStart + at))
                return false;
            *out = fromBase64(file->read(chars));
        }
        else
        {
            if (at + bytes > sectionLength || !file->seek(appendedStart + at))
                return false;
            *out = file->read(bytes);
        }
        return out->size() >= bytes;
    }

    // The encoded length of `bytes` in the appended section.
    qint64 encoded(double bytes) const
    {
        const double length = appendedBase64 ? 4 * std::ceil(bytes / 3) : bytes;
        return length > 9.0e18 ? INT64_MAX : qint64(length);
    }

    bool checkAppended(QFile* file)
    {
        if (appended.empty())
            return true;
        if (appendedStart < 0)
            return refuse(oversized);
        sectionLength = fileSize - appendedStart;
        // The section ends where its closing tag starts.
        const qint64 tail = std::min<qint64>(sectionLength, 4096);
        if (file->seek(fileSize - tail))
        {
            const int close = file->read(tail).lastIndexOf("</AppendedData>");
            if (close >= 0)
                sectionLength -= tail - close;
        }
        const int ws = layout.wordSize;
        for (const qint64 offset : appended)
        {
            QByteArray words;
            if (!layout.compressed)
            {
                if (!readAppended(file, offset, ws, &words))
                    return refuse(oversized);
                const double declared = double(layout.word(words, 0));
                // Raw data follows its count; base64 data is encoded with it or after it.
                const qint64 together = encoded(double(ws) + declared);
                const qint64 apart = encoded(ws) + encoded(declared);
                if (offset + std::min(together, apart) > sectionLength)
                    return refuse(oversized);
                continue;
            }
            if (!readAppended(file, offset, 3 * ws, &words))
                return refuse(oversized);
            const quint64 blocks = layout.word(words, 0);
            if (double(blocks) * ws > double(sectionLength))
                return refuse(oversized);
            const qint64 headerBytes = qint64(3 + blocks) * ws;
            BlockHeader header;
            if (!readAppended(file, offset, headerBytes, &words) || !readHeader(words, &header))
                return refuse(oversized);
            const double compressed = header.compressedBytes(layout);
            if (compressed < 0 || double(offset) + double(encoded(double(headerBytes))) +
                                          double(encoded(compressed)) >
                                      double(sectionLength))
                return refuse(oversized);
        }
        return true;
    }

    bool checkMembers()
    {
        // Multiblock files nested deeper than any writer nests them, or naming
        // themselves, would take VTK's reader round in circles.
        if (!members.isEmpty() && depth >= maxDepth)
            return refuse(malformed);
        for (const QString& name : members)
        {
            const QString member =
                QFileInfo(name).isAbsolute() ? name : QFileInfo(path).dir().filePath(name);
            if (!QFileInfo(member).isFile())
                continue;
            Check inner(member, depth + 1);
            QString reason;
            if (!inner.run(&reason))
                return refuse(inner.why);
        }
        return true;
    }

    bool refuse(const char* text)
    {
        why = text;
        return false;
    }

    QString path;
    int depth;
    qint64 fileSize = 0;
    Layout layout;
    bool appendedBase64 = false;
    qint64 appendedStart = -1;
    qint64 sectionLength = 0;
    std::vector<qint64> appended;
    QStringList members;
    const char* why = malformed;
};
} // namespace

bool TXmlBlockCheck::check(const QString& path, QString* reason)
{
    return Check(path, 0).run(reason);
}
