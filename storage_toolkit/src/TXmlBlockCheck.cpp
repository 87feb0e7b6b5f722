#include "TXmlBlockCheck.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStringList>
#include <QtEndian>

#include <lz4.h>
#include <lzma.h>
#include <zlib.h>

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

// An attribute's number as VTK reads it, through a stream: blanks, a sign, then the
// digits up to the first other character. False without digits; a number beyond
// 64 bits reads as the largest.
bool leadingInteger(const QByteArray& text, qint64* value)
{
    int i = 0;
    while (i < text.size() && QChar(text[i]).isSpace())
        ++i;
    const bool negative = i < text.size() && text[i] == '-';
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        ++i;
    const int first = i;
    quint64 v = 0;
    bool overflow = false;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
    {
        const int digit = text[i] - '0';
        overflow = overflow || v > (quint64(INT64_MAX) - digit) / 10;
        v = v * 10 + digit;
    }
    if (i == first)
        return false;
    const qint64 magnitude = overflow ? INT64_MAX : qint64(v);
    *value = negative ? -magnitude : magnitude;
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
                qint64 n = 0;
                if (leadingInteger(a.value(), &n) && (n < 0 || double(n) > budget()))
                    return refuse(oversized);
            }
            if (tag.name == "VTKFile")
            {
                layout.wordSize = tag.attributes.value("header_type") == "UInt64" ? 8 : 4;
                layout.bigEndian = tag.attributes.value("byte_order") == "BigEndian";
                compressor = tag.attributes.value("compressor");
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

    // Every counted item takes at least a byte once expanded.
    double budget() const
    {
        return (layout.compressed ? layout.expansion : 1.0) * double(fileSize) + blockSlack;
    }

    bool dataArray(const Tag& tag, bool inPoints, Stream& in)
    {
        qint64 components = 1;
        const bool ok =
            leadingInteger(tag.attributes.value("NumberOfComponents", "1"), &components);
        if (ok && (components < 1 || components > 4096))
            return refuse(malformed);
        // VTK's reader refuses points of another width and leaks as it does.
        if (inPoints && (!ok || components != 3))
            return refuse(malformed);
        const QByteArray format = tag.attributes.value("format");
        // VTK's reader sizes a cell list's connectivity by the last of its offsets.
        const QByteArray name = tag.attributes.value("Name");
        const int offsetSize = name == "offsets" || name == "faceoffsets"
                                   ? integerSize(tag.attributes.value("type"))
                                   : 0;
        if (format == "appended")
        {
            qint64 offset = 0;
            if (!leadingInteger(tag.attributes.value("offset"), &offset) || offset < 0)
                return refuse(malformed);
            appended.push_back({offset, offsetSize});
            return true;
        }
        if (tag.empty)
            return true;
        if (format == "ascii")
            return offsetSize == 0 || asciiOffsets(in);
        if (format != "binary")
            return true;
        return inlineArray(in, offsetSize);
    }

    // The size of an integer array's values; 0 for other types.
    static int integerSize(const QByteArray& type)
    {
        if (type == "Int8" || type == "UInt8")
            return 1;
        if (type == "Int16" || type == "UInt16")
            return 2;
        if (type == "Int32" || type == "UInt32")
            return 4;
        if (type == "Int64" || type == "UInt64" || type == "vtkIdType")
            return 8;
        return 0;
    }

    bool lastOffsetFits(double last)
    {
        return (last >= 0 && last <= budget()) || refuse(oversized);
    }

    // The last offset of an ASCII list is its last number.
    bool asciiOffsets(Stream& in)
    {
        QByteArray token;
        QByteArray last;
        int c;
        while ((c = in.get()) >= 0 && c != '<')
        {
            if (QChar(c).isSpace())
            {
                if (!token.isEmpty())
                    last = token;
                token.clear();
            }
            else if (token.size() < 64)
                token.append(char(c));
        }
        if (!token.isEmpty())
            last = token;
        qint64 value = 0;
        if (last.isEmpty() || !leadingInteger(last, &value))
            return true;
        return lastOffsetFits(double(value));
    }

    // The last value of `size` bytes ending at `end` of data, in the file's byte order.
    double valueAt(const QByteArray& data, qint64 end, int size) const
    {
        if (end < size || end > data.size())
            return 0;
        quint64 v = 0;
        for (int b = 0; b < size; ++b)
        {
            const qint64 at = end - size + (layout.bigEndian ? b : size - 1 - b);
            v = v << 8 | static_cast<unsigned char>(data[int(at)]);
        }
        // Negative offsets are as impossible as huge ones.
        return double(v);
    }

    // The last block of a compressed array expanded; empty when it does not expand to
    // its declared size or is larger than an offsets block is worth checking.
    QByteArray expandLast(const QByteArray& compressed, quint64 size) const
    {
        if (size == 0 || size > (quint64(1) << 28))
            return QByteArray();
        QByteArray out(int(size), '\0');
        auto* dst = reinterpret_cast<uint8_t*>(out.data());
        const auto* src = reinterpret_cast<const uint8_t*>(compressed.constData());
        bool done = false;
        if (compressor.contains("LZ4"))
            done = LZ4_decompress_safe(compressed.constData(), out.data(), compressed.size(),
                                       out.size()) == out.size();
        else if (compressor.contains("LZMA"))
        {
            uint64_t memlimit = UINT64_MAX;
            size_t inPos = 0;
            size_t outPos = 0;
            done = lzma_stream_buffer_decode(&memlimit, 0, nullptr, src, &inPos,
                                             size_t(compressed.size()), dst, &outPos,
                                             size_t(size)) == LZMA_OK &&
                   outPos == size;
        }
        else
        {
            uLongf length = uLongf(size);
            done =
                uncompress(dst, &length, src, uLong(compressed.size())) == Z_OK && length == size;
        }
        return done ? out : QByteArray();
    }

    // The last offset of a compressed array: the end of its last block.
    bool compressedOffsets(const BlockHeader& header, const QByteArray& lastBlock, int offsetSize)
    {
        const quint64 size = header.lastBlockSize != 0 ? header.lastBlockSize : header.blockSize;
        const QByteArray expanded = expandLast(lastBlock, size);
        // A block that does not expand makes VTK's reader fail before it allocates.
        if (expanded.isEmpty())
            return true;
        return lastOffsetFits(valueAt(expanded, expanded.size(), offsetSize));
    }

    // The base64 text of an inline binary array up to the next tag: its header
    // decoded, the rest counted.
    bool inlineArray(Stream& in, int offsetSize)
    {
        // Offsets lists are kept to find their last value; text beyond what is worth
        // holding is only counted.
        QByteArray text;
        const qint64 keep = offsetSize > 0 ? qint64(1) << 29 : 0;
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
            if (text.size() < keep)
                text.append(char(c));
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
            if (declared > restBytes + double(words.size() - layout.wordSize))
                return refuse(oversized);
            if (offsetSize == 0 || text.size() >= keep)
                return true;
            const QByteArray data = head.endsWith('=') ? fromBase64(text.mid(head.size()))
                                                       : fromBase64(text).mid(layout.wordSize);
            return declared < offsetSize ||
                   lastOffsetFits(valueAt(data, qint64(declared), offsetSize));
        }
        if (!readHeader(words, &header))
            return refuse(oversized);
        const double compressed = header.compressedBytes(layout);
        if (compressed < 0 || compressed > restBytes)
            return refuse(oversized);
        if (offsetSize == 0 || header.blocks == 0 || text.size() >= keep)
            return true;
        const QByteArray blocks = fromBase64(text.mid(headChars));
        const qint64 lastSize = qint64(header.sizes.back());
        const qint64 lastStart = qint64(compressed) - lastSize;
        return compressedOffsets(header, blocks.mid(int(lastStart), int(lastSize)), offsetSize);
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

    // `bytes` bytes from byte `from` on of the data that starts at `at` in the appended
    // section, decoded when it is base64.
    bool readAppended(QFile* file, qint64 at, qint64 from, qint64 bytes, QByteArray* out) const
    {
        if (!appendedBase64)
            return readAppended(file, at + from, bytes, out);
        const qint64 aligned = from / 3 * 3;
        if (!readAppended(file, at + aligned / 3 * 4, from - aligned + bytes, out))
            return false;
        *out = out->mid(int(from - aligned), int(bytes));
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
        for (const AppendedArray& array : appended)
        {
            const qint64 offset = array.offset;
            QByteArray words;
            if (!layout.compressed)
            {
                if (!readAppended(file, offset, ws, &words))
                    return refuse(oversized);
                const double declared = double(layout.word(words, 0));
                // Raw data follows its count; base64 data is encoded with it or after it.
                // Summed in double: a count near the largest word would overflow.
                const double together = double(encoded(double(ws) + declared));
                const double apart = double(encoded(ws)) + double(encoded(declared));
                if (double(offset) + std::min(together, apart) > double(sectionLength))
                    return refuse(oversized);
                if (array.offsetSize > 0 && declared >= array.offsetSize &&
                    !appendedOffsets(file, offset, qint64(declared), array.offsetSize))
                    return false;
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
            if (array.offsetSize == 0 || header.blocks == 0)
                continue;
            const qint64 lastSize = qint64(header.sizes.back());
            QByteArray lastBlock;
            if (lastSize > (qint64(1) << 28) ||
                !readAppended(file, offset + encoded(double(headerBytes)),
                              qint64(compressed) - lastSize, lastSize, &lastBlock))
                continue;
            if (!compressedOffsets(header, lastBlock, array.offsetSize))
                return false;
        }
        return true;
    }

    // The last offset of an uncompressed appended list of `declared` bytes: raw data
    // follows its count; base64 data is encoded with its count or after it.
    bool appendedOffsets(QFile* file, qint64 offset, qint64 declared, int offsetSize)
    {
        const int ws = layout.wordSize;
        QByteArray last;
        bool read = false;
        if (appendedBase64)
        {
            const bool apart =
                file->seek(appendedStart + offset) && file->read(encoded(ws)).endsWith('=');
            read = apart
                       ? readAppended(file, offset + encoded(ws), declared - offsetSize, offsetSize,
                                      &last)
                       : readAppended(file, offset, ws + declared - offsetSize, offsetSize, &last);
        }
        else
            read = readAppended(file, offset + ws + declared - offsetSize, offsetSize, &last);
        return !read || lastOffsetFits(valueAt(last, last.size(), offsetSize));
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
    QByteArray compressor;
    bool appendedBase64 = false;
    qint64 appendedStart = -1;
    qint64 sectionLength = 0;
    struct AppendedArray
    {
        qint64 offset;
        // The value size of an offsets list, 0 for other arrays.
        int offsetSize;
    };
    std::vector<AppendedArray> appended;
    QStringList members;
    const char* why = malformed;
};
} // namespace

bool TXmlBlockCheck::check(const QString& path, QString* reason)
{
    return Check(path, 0).run(reason);
}
