#ifndef TVSXMLFILE_H
#define TVSXMLFILE_H

#include "TVFIdgeInfo.h"
#include "TVFPdgeInfo.h"
#include "TVFVtkObjectInfo.h"

#include <QByteArray>
#include <QDomElement>
#include <QList>
#include <QString>

class TVelaDocument;
class vtkObject;

// The manifest of a document archive: the members with their content codes and one
// record per model and per image.
class TVsxmlFile
{
public:
    // The records of doc with one member per distinct VTK object, images first.
    // A VTK object shared by several fields is stored once, under the name of its
    // first referrer.
    static TVsxmlFile fromDocument(const TVelaDocument* doc);

    // The member text (XML declaration, root "TVsxmlFile").
    QByteArray toText() const;
    // The records under root; keys that are missing read as 0, false or empty.
    static TVsxmlFile read(const QDomElement& root);

    // Points the records' objects at the objects read into the members they name.
    void resolveObjects();
    // The object of the first member named fileName; null when there is none.
    vtkObject* objectNamed(const QString& fileName) const;

    int doc_version = 0;
    QList<TVFVtkObjectInfo> vtk_objects;
    QList<TVFPdgeInfo> pdges;
    QList<TVFIdgeInfo> idges;
};

#endif
