#include "TOrloLineLaserReader.h"

#include "ClassicNumericScope.h"
#include "PointListFile.h"
#include "TStorageUtil.h"
#include "TVelaDocument.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QtDebug>

#include <vtkDataObject.h>
#include <vtkDoubleArray.h>
#include <vtkIdTypeArray.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

namespace
{
// Whitespace-separated tokens of a text file with the line each one is on. Read in
// large blocks: scan files may hold tens of millions of points.
class TokenStream
{
public:
    explicit TokenStream(FILE* file) : file(file) {}

    // False at the end of the file.
    bool next(std::string& token)
    {
        // Leading whitespace is skipped, and each line feed is counted so that lineOfToken reports
        // the line on which the token starts.
        token.clear();
        int c = get();
        while (c != EOF && isSpace(c))
        {
            if (c == '\n')
                ++line;
            c = get();
        }
        if (c == EOF)
            return false;
        tokenLine = line;
        while (c != EOF && !isSpace(c))
        {
            token.push_back(static_cast<char>(c));
            c = get();
        }
        // The character that ended the token has been consumed; when it is a line feed it is
        // counted here, so the next token's line stays right.
        if (c == '\n')
            ++line;
        return true;
    }
    long long lineOfToken() const { return tokenLine; }

private:
    static bool isSpace(int c)
    {
        return c == ' ' || c == '\n' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
    }
    int get()
    {
        // When the block is used up, up to 64 KiB more are read; fread returning 0 means end of
        // file or a read error, and both are treated as EOF.
        if (pos == size)
        {
            size = std::fread(buffer, 1, sizeof buffer, file);
            pos = 0;
            if (size == 0)
                return EOF;
        }
        // Bytes go through unsigned char, so a byte such as 0xFF comes back as 255 and is never
        // mistaken for EOF.
        return static_cast<unsigned char>(buffer[pos++]);
    }

    FILE* file;
    char buffer[1 << 16];
    size_t pos = 0;
    size_t size = 0;
    long long line = 1;
    long long tokenLine = 1;
};

// Numbers in the classic notation whatever the process locale: optional sign,
// decimal point, optional exponent; the whole token must be the number, and finite
// as a float: the points keep their coordinates as floats, and the poses place them.
bool parseDouble(const std::string& token, double& value)
{
    const char* first = token.data();
    const char* last = first + token.size();
    // std::from_chars accepts no leading '+', so one is skipped by hand: "+2.5" parses as 2.5.
    if (first != last && *first == '+')
        ++first;
    const auto result = std::from_chars(first, last, value);
    // "1e39" parses as a double but becomes infinity as a float, so the float check refuses it.
    return result.ec == std::errc() && result.ptr == last &&
           std::isfinite(static_cast<float>(value));
}

bool parseCount(const std::string& token, long long& value)
{
    const char* first = token.data();
    const char* last = first + token.size();
    if (first != last && *first == '+')
        ++first;
    const auto result = std::from_chars(first, last, value);
    // "12x" fails because the whole token must be consumed; negative counts parse.
    return result.ec == std::errc() && result.ptr == last;
}

struct FileCloser
{
    void operator()(FILE* f) const { std::fclose(f); }
};
} // namespace

TOrloLineLaserReader::TOrloLineLaserReader(QObject* parent) : TVelaReader(parent) {}

TOrloLineLaserReader::~TOrloLineLaserReader() = default;

QStringList TOrloLineLaserReader::getFileFilters()
{
    return {"scan_????.txt"};
}

QStringList TOrloLineLaserReader::getFileDescriptions()
{
    return {tr("ORLO Line Laser File")};
}

// The pattern is searched anywhere in the name rather than anchored, so "old_scan_0001.txt" is
// accepted too.
bool TOrloLineLaserReader::canRead(const QString& fileName)
{
    static const QRegularExpression pattern("scan_[0-9][0-9][0-9][0-9]\\.txt",
                                            QRegularExpression::CaseInsensitiveOption);
    return QFileInfo(fileName).fileName().contains(pattern);
}

TVelaDocument* TOrloLineLaserReader::read(const QString& fileName)
{
    const ClassicNumericScope classic;
    TVelaDocument* doc = TStorageUtil::guardedRead("TOrloLineLaserReader::read", fileName,
                                                   [&] { return readFolder(fileName); });
    // Cleared again here so that nothing made during the read outlasts the call, whichever way
    // guardedRead ended.
    heldObjects.clear();
    return doc;
}

TVelaDocument* TOrloLineLaserReader::readFolder(const QString& fileName)
{
    const char* const function = "TOrloLineLaserReader::read";
    auto doc = std::make_unique<TVelaDocument>();

    // The chosen file only designates the folder.
    const QDir folder = QFileInfo(fileName).dir();
    // Entries are sorted by name, so models are added as scan_0001, scan_0002 and so on; '?'
    // matches any character, so a name like "scan_abcd.txt" is listed too.
    const QFileInfoList scanFiles = folder.entryInfoList(QStringList{"scan_????.txt"},
                                                         QDir::Files | QDir::Readable, QDir::Name);
    for (const QFileInfo& scanFile : scanFiles)
    {
        const QString path = scanFile.filePath();
        qDebug("%s(): scan file = %s", function, qUtf8Printable(path));
        TVDPolyDataGroupElement element;
        // A scan file that fails is skipped with its own warning, and the other files are still
        // read.
        if (!readScanFile(doc.get(), &element, path))
            continue;
        // For ".../scan_0007.txt", right(8) is "0007.txt" and left(4) is "0007", giving
        // "markers_0007.xyz" in the same folder.
        const QString markerPath =
            scanFile.path() + "/markers_" + path.right(8).left(4) + QLatin1String(".xyz");
        readMarkers(&element, markerPath);
        doc->addPdge(element);
    }
    // The document now holds every added model's objects, so the extra references can go.
    heldObjects.clear();

    if (doc->getNumOfPdges() == 0)
    {
        qWarning("%s(): can't read %s: no scan file of its folder gave a model", function,
                 qUtf8Printable(fileName));
        // Returning null lets doc's unique_ptr delete the empty document.
        return nullptr;
    }
    return doc.release();
}

bool TOrloLineLaserReader::readScanFile(TVelaDocument*, TVDPolyDataGroupElement* element,
                                        const QString& path)
{
    const char* const function = "TOrloLineLaserReader::readScanFile";
    const QByteArray localPath = path.toLocal8Bit();
    // The file is opened in binary mode; a carriage return counts as whitespace, so CRLF lines
    // read the same as LF lines.
    std::unique_ptr<FILE, FileCloser> file(std::fopen(localPath.constData(), "rb"));
    if (!file)
    {
        qWarning("%s(): can't find or read '%s'", function, localPath.constData());
        return false;
    }

    // The arrays grow with what is read; nothing is reserved for the largest scan.
    vtkNew<vtkPoints> points;
    vtkNew<vtkDoubleArray> poses;
    poses->SetNumberOfComponents(16);
    vtkNew<vtkIdTypeArray> indices;
    indices->SetName("ctw_indices");

    TokenStream tokens(file.get());
    std::string token;
    auto readValue = [&](double& value) { return tokens.next(token) && parseDouble(token, value); };
    // Each record holds 12 pose values, a point count n, then n points of three coordinates. k
    // counts records and equals the pose's tuple index, because every complete record inserts
    // exactly one pose.
    for (vtkIdType k = 0;; ++k)
    {
        double p[12];
        // Reaching end of file at a record boundary ends the scan normally.
        if (!tokens.next(token))
            break;
        // A first token that is not a number, or is not finite as a float, ends the scan; the
        // records read before it are kept.
        if (!parseDouble(token, p[0]))
        {
            qWarning("%s(): '%s' line %lld: stray token '%s' ends the scan; the rest of the "
                     "file is ignored",
                     function, localPath.constData(), tokens.lineOfToken(), token.c_str());
            break;
        }
        bool complete = true;
        for (int i = 1; i < 12 && complete; ++i)
            complete = readValue(p[i]);
        long long n = 0;
        // A negative count parses, skips the point loop and still adds a pose with no points.
        complete = complete && tokens.next(token) && parseCount(token, n);
        if (complete)
        {
            // The first nine values fill the upper-left 3x3 block in row order, and the last three
            // fill the fourth column. For example, "1 0 0 0 1 0 0 0 1 5 6 7" gives an identity
            // block with (5, 6, 7) in the fourth column.
            const double pose[16] = {p[0], p[1], p[2], p[9],  p[3], p[4], p[5], p[10],
                                     p[6], p[7], p[8], p[11], 0.0,  0.0,  0.0,  1.0};
            poses->InsertNextTuple(pose);
            qDebug("%s(): num_point = %lld", function, n);
        }
        for (long long i = 0; i < n && complete; ++i)
        {
            double x[3];
            complete = readValue(x[0]) && readValue(x[1]) && readValue(x[2]);
            if (complete)
            {
                points->InsertNextPoint(x);
                // Each point stores the index of its record, so indices[i] selects point i's pose
                // in "model_ctw".
                indices->InsertNextValue(k);
            }
        }
        // A record cut short after its first value rejects the whole file, unlike a stray first
        // token, and the points read so far are dropped.
        if (!complete)
        {
            qWarning("%s(): can't read values from '%s': invalid format?", function,
                     localPath.constData());
            return false;
        }
    }
    // An empty file, or one whose records all have count 0, ends here.
    if (points->GetNumberOfPoints() == 0)
    {
        qWarning("%s(): '%s' holds no point", function, localPath.constData());
        return false;
    }

    // Squeeze releases the capacity left over from growing the arrays.
    points->Squeeze();
    poses->Squeeze();
    indices->Squeeze();
    vtkNew<vtkPolyData> scan;
    scan->SetPoints(points);
    scan->GetPointData()->AddArray(indices);

    // The model is named by the file's complete base name, so "scan_0007.txt" gives "scan_0007";
    // null poly data from canonicalModel means failure.
    TVDPolyDataGroupElement model =
        TStorageUtil::canonicalModel(scan, QFileInfo(path).completeBaseName(), heldObjects);
    if (!model.modelPolyData)
        return false;
    model.dataArrays.insert("model_ctw", poses);
    // poses is held like the other objects until the document takes the model.
    heldObjects.append(poses.GetPointer());
    *element = model;
    return true;
}

void TOrloLineLaserReader::readMarkers(TVDPolyDataGroupElement* element, const QString& markerPath)
{
    // A missing marker file is not an error; the model simply has no markers.
    if (!QFileInfo(markerPath).isFile())
        return;
    // A marker file is a plain point list, read as every ".xyz" file is.
    std::string refusal;
    const vtkSmartPointer<vtkPolyData> markers =
        PointListFile::read(markerPath.toLocal8Bit().constData(), &refusal);
    // A read that fails without giving a reason, or that yields no point, is reported as holding
    // no point; the model is still added, without markers.
    if (!markers || markers->GetNumberOfPoints() == 0)
    {
        if (refusal.empty())
            refusal = "it holds no point";
        qWarning("%s(): can't read markers from '%s': %s", "TOrloLineLaserReader::read",
                 qUtf8Printable(markerPath), refusal.c_str());
        return;
    }
    element->markerPolyData = markers;
    heldObjects.append(markers);
}
