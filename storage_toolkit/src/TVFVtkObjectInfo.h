#ifndef TVFVTKOBJECTINFO_H
#define TVFVTKOBJECTINFO_H

#include <QDataStream>
#include <QDomElement>
#include <QString>

#include <vtkObject.h>
#include <vtkSmartPointer.h>

// One member of a document archive other than the manifest: its name inside the
// zip and the code of its content.
class TVFVtkObjectInfo
{
public:
    enum FileType
    {
        UnknownType = 0,
        PolyDataType = 1,
        PropertyType = 2,
        MatrixType = 3,
        FloatArrayType = 4,
        DoubleArrayType = 5,
        IntArrayType = 6,
        IdTypeArrayType = 7,
        ImageDataType = 8
    };

    // Members are read and written as one block of memory.
    static constexpr qint64 maxMemberSize = (qint64(1) << 31) - 1024;

    // Binary members hold big-endian numbers with 8-byte doubles.
    static void prepareBinaryStream(QDataStream& stream);

    void appendTo(QDomElement& item) const;
    static TVFVtkObjectInfo read(const QDomElement& item);

    QString file_name;
    int file_type = UnknownType;
    // In memory only: the object written from or read into the member. The entry
    // holds a reference, so a read object lives until the manifest lets it go.
    vtkSmartPointer<vtkObject> object;
};

#endif
