#ifndef TVFPDGEINFO_H
#define TVFPDGEINFO_H

#include <QDomElement>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

class vtkDataArray;
class vtkMatrix4x4;
class vtkPolyData;
class vtkProperty;

// The manifest record of one model element. The VTK objects are in memory only,
// borrowed from the manifest's member list (or from the document being written).
class TVFPdgeInfo
{
public:
    void appendTo(QDomElement& item) const;
    // Keys missing from item read as 0, false or empty.
    static TVFPdgeInfo read(const QDomElement& item);

    int obj_id = 0;
    QString name;
    bool visibility = false;
    vtkPolyData* model_pd = nullptr;
    QString model_pd_file_name;
    vtkProperty* model_prop = nullptr;
    QString model_prop_file_name;
    int model_texture_obj_id = 0;
    bool model_visibility = false;
    vtkPolyData* marker_pd = nullptr;
    QString marker_pd_file_name;
    QList<vtkPolyData*> image_frame_pds;
    QStringList image_frame_pd_file_names;
    QList<vtkMatrix4x4*> image_frame_ks;
    QStringList image_frame_k_file_names;
    QList<vtkMatrix4x4*> image_frame_rts;
    QStringList image_frame_rt_file_names;
    QList<vtkProperty*> image_frame_props;
    QStringList image_frame_prop_file_names;
    QList<int> image_frame_texture_obj_ids;
    bool image_frame_visibility = false;
    QMap<QString, vtkDataArray*> data_arrays;
    QMap<QString, QString> data_array_file_names;
};

#endif
