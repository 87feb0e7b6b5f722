#ifndef TVFIDGEINFO_H
#define TVFIDGEINFO_H

#include <QDomElement>
#include <QString>

class vtkImageData;

// The manifest record of one image element.
class TVFIdgeInfo
{
public:
    void appendTo(QDomElement& item) const;
    // Keys missing from item read as 0, false or empty.
    static TVFIdgeInfo read(const QDomElement& item);

    int obj_id = 0;
    QString name;
    bool visibility = false;
    // In memory only, borrowed from the manifest's member list.
    vtkImageData* main_id = nullptr;
    QString main_id_file_name;
    bool main_visibility = false;
};

#endif
