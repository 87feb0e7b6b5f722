#ifndef TLEGACYGRAMMAR_H
#define TLEGACYGRAMMAR_H

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

class vtkInformationKey;

// Walks legacy VTK poly data (every version, ASCII and binary) in the order VTK's
// legacy reader reads it, one function per rule of the format, reading words, lines
// and numbers as VTK's stream does. VTK's reader allocates every array from the
// count its header line declares before it reads the values, walks old cell lists
// by their own sizes and takes cell offsets and ids as they come; the walk passes
// only data whose counts the bytes present can hold, whose cell lists end where
// they say and whose cells name existing points. Data VTK refuses with an error of
// its own is refused here too, with the rule that failed.
class TLegacyGrammar
{
public:
    TLegacyGrammar(const char* data, qint64 size);

    // True when the whole data follows the grammar; otherwise reason says why.
    bool walk();
    const QString& reason() const { return why; }

    // A value type of VTK's legacy arrays.
    struct Type;

private:
    using ValueCheck = std::function<bool(qint64)>;

    // Lexical rules: what VTK's stream reads.
    std::string_view rest() const;
    void skipSpace();
    bool word(QByteArray* result);
    bool line(QByteArray* result);
    bool integer(qint64* result);
    bool asciiValue(const Type& type, qint64* result);
    bool binaryValue(const Type& type, qint64* result);
    bool restOfLineBeforeBinary();

    // Grammar rules.
    bool header();
    bool dataset();
    bool points();
    bool cellTypes();
    bool dimensions();
    bool cells(const char* kind);
    bool legacyCells(const char* kind);
    bool offsetCells(const char* kind);
    bool attributes(const char* section, qint64 tuples);
    bool attribute(const QByteArray& keyword, qint64 tuples, bool* known);
    bool scalars(qint64 tuples);
    bool colourScalars(qint64 tuples);
    bool lookupTable();
    bool namedArray(qint64 tuples, int components);
    bool textureCoordinates(qint64 tuples);
    bool field();
    bool array(const QByteArray& typeName, qint64 tuples, qint64 components,
               const ValueCheck& check = ValueCheck());
    bool values(const Type& type, qint64 count, const ValueCheck& check);
    bool strings(qint64 count);
    bool blankLinesAfterArray();
    bool metadata(qint64 components);
    bool information(qint64 keys);
    static bool keyLine(const QByteArray& text, std::string* name, std::string* location);
    bool informationValue(vtkInformationKey* key);

    bool fail(const QString& reason);
    qint64 left() const { return size - at; }
    bool fits(qint64 count, qint64 bytesEach) const;

    const char* data;
    qint64 size;
    qint64 at = 0;
    bool binary = false;
    bool offsetForm = false;
    // POINT_DATA and CELL_DATA sections so far.
    int sections = 0;
    qint64 pointCount = 0;
    // The smallest and largest point id of all cells, checked against the points
    // at the end: VTK takes the last POINTS section wherever it stands.
    qint64 lowestId = 0;
    qint64 highestId = -1;
    // The sizes of the cells of a CELLS section, for CELL_TYPES.
    std::vector<qint64> cellSizes;
    bool collectSizes = false;
    bool haveCells = false;
    QString why;
};

#endif
