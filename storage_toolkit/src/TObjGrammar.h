#ifndef TOBJGRAMMAR_H
#define TOBJGRAMMAR_H

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <vector>

class vtkPolyData;

// Walks a Wavefront OBJ file in one pass, line by line as VTK's OBJ reader reads it,
// before that reader builds the model. VTK's reader reads past its arrays for a
// vertex of fewer than three numbers, a malformed corner reference or a texture
// coordinate or normal index beyond the file's lists, and builds cells of ids beyond
// the points for vertex indices beyond them; such files are refused. It reads a
// byte-order mark as part of the first keyword and turns "nan" and "inf" into the
// numbers of earlier lines: for such files the walk gives a copy without them, and
// the coordinates as the file means them to be put back into VTK's model.
class TObjGrammar
{
public:
    TObjGrammar(const char* data, qint64 size) : TObjGrammar(data, size, false) {}

    // True when VTK's OBJ reader may read the data; otherwise reason says why.
    bool walk();
    const QString& reason() const { return why; }

    // Whether VTK's reader must read cleanCopy() instead of the file.
    bool needsCleanCopy() const { return hasMark || hasNonFinite || hasShortTexture; }
    // The data without its byte-order mark, non-finite numbers written as 0 and
    // texture coordinates of one value completed with 0.
    QByteArray cleanCopy() const;
    // Puts the file's own coordinates back into the points VTK's reader made from
    // the clean copy: one point per vertex, or one per polygon corner when VTK
    // gave every corner a point of its own.
    void restoreCoordinates(vtkPolyData* model) const;

private:
    TObjGrammar(const char* data, qint64 size, bool keep);
    bool pass();
    bool logicalLine(qint64* start, QByteArray* text);
    bool statement(const QByteArray& text);
    bool numbers(const QList<QByteArray>& words, int least, bool keepValues);
    bool element(const QList<QByteArray>& words, int least);
    bool reference(const QByteArray& word, int* form);
    bool resolve(qint64 index, int kind, qint64* resolved);
    bool fail(const QString& reason);

    const char* data;
    qint64 size;
    // Whether the vertex coordinates and polygon corners are kept.
    bool keep;
    bool hasMark = false;
    bool hasNonFinite = false;
    bool hasShortTexture = false;
    // Vertices, texture coordinates and normals seen so far.
    qint64 counts[3] = {0, 0, 0};
    // The largest index of each kind a corner names, checked against the lists at
    // the end: VTK resolves indices once the whole file is read.
    qint64 highest[3] = {-1, -1, -1};
    bool inFace = false;
    std::vector<float> coordinates;
    std::vector<qint64> corners;
    QString why;
};

#endif
