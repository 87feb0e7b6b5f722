#include "TObjGrammar.h"

#include <QList>

#include <vtkPoints.h>
#include <vtkPolyData.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
// VTK's OBJ reader reads a line into a buffer of this size and a longer line as
// several, which no longer follow the format.
constexpr qint64 maxLine = 8000;
// The UTF-8 byte-order mark some exporters write first.
const char byteOrderMark[] = "\xef\xbb\xbf";

enum Kind
{
    Vertex,
    TextureCoordinate,
    Normal
};

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

QList<QByteArray> wordsOf(const QByteArray& text)
{
    QList<QByteArray> words;
    int i = 0;
    while (i < text.size())
    {
        while (i < text.size() && isSpace(text[i]))
            ++i;
        const int start = i;
        while (i < text.size() && !isSpace(text[i]))
            ++i;
        if (i > start)
            words.append(text.mid(start, i - start));
    }
    return words;
}

// "nan", "-nan", "inf", "Infinity" and their like, as the C library writes them.
bool nonFiniteWord(const QByteArray& word, float* value)
{
    QByteArray w = word.toLower();
    bool negative = false;
    if (w.startsWith('-') || w.startsWith('+'))
    {
        negative = w[0] == '-';
        w.remove(0, 1);
    }
    if (w == "nan" || w.startsWith("nan("))
        *value = std::numeric_limits<float>::quiet_NaN();
    else if (w == "inf" || w == "infinity")
        *value = negative ? -std::numeric_limits<float>::infinity()
                          : std::numeric_limits<float>::infinity();
    else
        return false;
    return true;
}
} // namespace

TObjGrammar::TObjGrammar(const char* data, qint64 size, bool keep)
    : data(data), size(size), keep(keep)
{
}

bool TObjGrammar::fail(const QString& reason)
{
    if (why.isEmpty())
        why = reason;
    return false;
}

bool TObjGrammar::walk()
{
    if (!pass())
        return false;
    if (!hasNonFinite)
        return true;
    // The coordinates are kept only for the files that need them put back.
    *this = TObjGrammar(data, size, true);
    return pass();
}

bool TObjGrammar::pass()
{
    qint64 at = 0;
    if (size >= 3 && QByteArray::fromRawData(data, 3) == byteOrderMark)
    {
        hasMark = true;
        at = 3;
    }
    QByteArray text;
    while (logicalLine(&at, &text))
        if (!statement(text))
            return false;
    if (!why.isEmpty())
        return false;
    if (highest[Vertex] >= counts[Vertex])
        return fail("a cell names a vertex the file does not have");
    if (highest[TextureCoordinate] >= counts[TextureCoordinate])
        return fail("a corner names a texture coordinate the file does not have");
    if (highest[Normal] >= counts[Normal])
        return fail("a corner names a normal the file does not have");
    return true;
}

// A line, joined with the next ones while it ends in a backslash as VTK's reader
// joins them; a comment ends it.
bool TObjGrammar::logicalLine(qint64* start, QByteArray* text)
{
    if (*start >= size)
        return false;
    text->clear();
    qint64 at = *start;
    while (at < size)
    {
        const qint64 begin = at;
        while (at < size && data[at] != '\n')
        {
            if (data[at] == '\0')
                return fail("it holds a null byte");
            ++at;
        }
        if (at - begin >= maxLine)
            return fail("a line is longer than VTK's reader reads");
        QByteArray piece(data + begin, int(at - begin));
        if (at < size)
            ++at;
        if (piece.endsWith('\r'))
            piece.chop(1);
        const bool continued = piece.endsWith('\\');
        if (continued)
            piece.chop(1);
        text->append(piece);
        if (!continued)
            break;
        text->append(' ');
    }
    const int comment = text->indexOf('#');
    if (comment >= 0)
        text->truncate(comment);
    *start = at;
    return true;
}

bool TObjGrammar::statement(const QByteArray& text)
{
    const QList<QByteArray> words = wordsOf(text);
    if (words.isEmpty())
        return true;
    const QByteArray& keyword = words[0];
    if (keyword == "v")
    {
        ++counts[Vertex];
        return numbers(words, 3, true) || fail("a vertex has fewer than three coordinates");
    }
    if (keyword == "vt")
    {
        ++counts[TextureCoordinate];
        // VTK's reader leaves the second value of a one-value coordinate unset.
        if (words.size() == 2)
            hasShortTexture = true;
        return numbers(words, 1, false) || fail("a texture coordinate has no value");
    }
    if (keyword == "vn")
    {
        ++counts[Normal];
        return numbers(words, 3, false) || fail("a normal has fewer than three values");
    }
    if (keyword == "f")
        return element(words, 3);
    if (keyword == "l")
        return element(words, 2);
    if (keyword == "p")
        return element(words, 1);
    // Groups, materials, smoothing, parameter-space vertices and whatever else a
    // file holds are read past, as VTK's reader reads past them.
    return true;
}

// At least `least` numbers after the keyword; VTK's reader reads unset values for
// missing ones. Non-finite words need the clean copy.
bool TObjGrammar::numbers(const QList<QByteArray>& words, int least, bool keepValues)
{
    if (words.size() < least + 1)
        return false;
    for (int i = 1; i < words.size(); ++i)
    {
        float value = 0;
        if (nonFiniteWord(words[i], &value))
            hasNonFinite = true;
        else
            value = float(words[i].toDouble());
        if (keep && keepValues && i <= 3)
            coordinates.push_back(value);
    }
    return true;
}

// A face, line or point element: corners of one form (v, v/vt, v/vt/vn or v//vn).
bool TObjGrammar::element(const QList<QByteArray>& words, int least)
{
    if (words.size() < least + 1)
        return fail(QString("an element '%1' has too few corners").arg(QString(words[0])));
    // VTK's reader gives polygon corners, not line or point corners, points of
    // their own.
    inFace = words[0] == "f";
    int firstForm = -1;
    for (int i = 1; i < words.size(); ++i)
    {
        int form = 0;
        if (!reference(words[i], &form))
            return fail("a corner reference is malformed");
        if (firstForm >= 0 && form != firstForm)
            return fail("the corners of an element mix forms");
        firstForm = form;
    }
    return true;
}

bool TObjGrammar::reference(const QByteArray& word, int* form)
{
    const QList<QByteArray> parts = word.split('/');
    if (parts.size() > 3 || parts[0].isEmpty() || (parts.size() == 2 && parts[1].isEmpty()) ||
        (parts.size() == 3 && parts[2].isEmpty()))
        return false;
    *form = 0;
    for (int kind = 0; kind < parts.size(); ++kind)
    {
        if (parts[kind].isEmpty())
            continue;
        bool ok = false;
        const qint64 index = parts[kind].toLongLong(&ok);
        qint64 resolved = 0;
        if (!ok || !resolve(index, kind, &resolved))
            return false;
        if (kind == Vertex && inFace && keep)
            corners.push_back(resolved);
        *form |= 1 << kind;
    }
    return true;
}

// Positive indices count from 1 in the whole file, negative ones back from the
// last item read so far; 0 names nothing.
bool TObjGrammar::resolve(qint64 index, int kind, qint64* resolved)
{
    if (index == 0)
        return false;
    *resolved = index > 0 ? index - 1 : counts[kind] + index;
    if (*resolved < 0)
        return false;
    highest[kind] = std::max(highest[kind], *resolved);
    return true;
}

QByteArray TObjGrammar::cleanCopy() const
{
    QByteArray copy = hasMark ? QByteArray(data + 3, int(size - 3)) : QByteArray(data, int(size));
    if (!hasNonFinite && !hasShortTexture)
        return copy;
    // Non-finite words of vertex, texture and normal lines become 0, and a texture
    // coordinate of one value gets 0 as its second.
    QByteArray result;
    result.reserve(copy.size());
    for (const QByteArray& line : copy.split('\n'))
    {
        const QList<QByteArray> words = wordsOf(line);
        float value = 0;
        if (!words.isEmpty() && (words[0] == "v" || words[0] == "vt" || words[0] == "vn"))
        {
            QByteArray rebuilt = words[0];
            for (int i = 1; i < words.size(); ++i)
                rebuilt += ' ' + (nonFiniteWord(words[i], &value) ? QByteArray("0") : words[i]);
            if (words[0] == "vt" && words.size() == 2)
                rebuilt += " 0";
            result += rebuilt;
        }
        else
            result += line;
        result += '\n';
    }
    return result;
}

void TObjGrammar::restoreCoordinates(vtkPolyData* model) const
{
    vtkPoints* points = model ? model->GetPoints() : nullptr;
    if (!points || !hasNonFinite)
        return;
    const qint64 vertices = qint64(coordinates.size() / 3);
    const qint64 n = points->GetNumberOfPoints();
    const auto vertexOf = [&](qint64 point) -> qint64
    {
        if (n == vertices)
            return point;
        return point < qint64(corners.size()) ? corners[std::size_t(point)] : -1;
    };
    if (n != vertices && n != qint64(corners.size()))
        return;
    for (qint64 i = 0; i < n; ++i)
    {
        const qint64 v = vertexOf(i);
        if (v < 0 || v >= vertices)
            continue;
        const float* c = &coordinates[std::size_t(3 * v)];
        points->SetPoint(i, c[0], c[1], c[2]);
    }
    points->Modified();
}
