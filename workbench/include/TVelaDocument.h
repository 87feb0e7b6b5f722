#ifndef TVELADOCUMENT_H
#define TVELADOCUMENT_H

#include "workbench_export.h"

#include "TPolyDataGroupSignal.h"
#include "TVDImageDataGroupElement.h"
#include "TVDPolyDataGroupElement.h"

#include <QObject>
#include <QString>

#include <memory>
#include <vector>

class vtkImageData;
class vtkPolyData;
class vtkProperty;
class vtkSelection;
class vtkTexture;

// The document: ordered models and images addressed by positive object ids, the
// active ids, a file name and a modified flag. Every change goes through these
// methods, which keep the stored elements' VTK references and announce the change.
// A method given an object id that names no element does nothing (getters return
// null, 0, false or "").
class WORKBENCH_EXPORT TVelaDocument : public QObject
{
    Q_OBJECT

public:
    explicit TVelaDocument(QObject* parent = nullptr);
    ~TVelaDocument() override;

    // Whole-document operations; each emits documentChanged only.
    void newFile();
    void copy(const TVelaDocument& other);
    void import(const TVelaDocument& other);

    QString getFileName() const;
    void setFileName(const QString& fileName);
    bool isUntitledFileName() const;
    bool isModified() const;
    void setModified(bool modified);

    // Models.
    int getNumOfPdges() const;
    int getPdgeObjId(int index) const;
    int getPdgeIndex(int objId) const;
    TVDPolyDataGroupElement* getPdge(int objId);
    const TVDPolyDataGroupElement* getPdge(int objId) const;
    const TVDPolyDataGroupElement* getActivePdge() const;
    int getActivePdgeIndex() const;
    int getActivePdgeObjId() const;
    int findPdgeObjIdByModelPd(const vtkPolyData* pd) const;

    QString getPdgeName(int objId) const;
    bool getPdgeLockFlag(int objId) const;
    bool getPdgeVisibility(int objId) const;
    bool getPdgeModelVisibility(int objId) const;
    bool getPdgeImageFrameVisibility(int objId) const;
    vtkPolyData* getPdgeModelPolyData(int objId) const;
    vtkPolyData* getPdgeMarkerPolyData(int objId) const;
    vtkSelection* getPdgeModelSelection(int objId) const;
    vtkProperty* getPdgeModelProperty(int objId) const;
    int getPdgeModelTextureObjId(int objId) const;

    int addPdge(const TVDPolyDataGroupElement& e);
    void setPdge(const TVDPolyDataGroupElement& e);
    void deletePdge(int objId);
    void setActivePdge(int objId);
    void setPdgeName(int objId, const QString& name);
    void setPdgeVisibility(int objId, bool visibility);
    void setPdgeModelVisibility(int objId, bool visibility);
    void setPdgeImageFrameVisibility(int objId, bool visibility);
    void setPdgeLockFlag(int objId, bool lockFlag);
    void setPdgeModelPolyData(int objId, vtkPolyData* pd);
    void setPdgeMarkerPolyData(int objId, vtkPolyData* pd);
    void setPdgeModelProperty(int objId, vtkProperty* property);
    void setPdgeModelSelection(int objId, vtkSelection* selection);
    void setPdgeModelTextureObjId(int objId, int idgeObjId);

    // Images.
    int getNumOfIdges() const;
    int getIdgeObjId(int index) const;
    int getIdgeIndex(int objId) const;
    TVDImageDataGroupElement* getIdge(int objId);
    const TVDImageDataGroupElement* getIdge(int objId) const;
    const TVDImageDataGroupElement* getActiveIdge() const;
    int getActiveIdgeIndex() const;
    int getActiveIdgeObjId() const;

    QString getIdgeName(int objId) const;
    bool getIdgeLockFlag(int objId) const;
    bool getIdgeMainVisibility(int objId) const;
    vtkImageData* getIdgeMainImageData(int objId) const;
    vtkTexture* getIdgeMainTexture(int objId) const;
    // The image's texture, built on first use and owned by the stored element.
    vtkTexture* getIdgeMainTextureSafe(int objId);

    int addIdge(const TVDImageDataGroupElement& e);
    void setIdge(const TVDImageDataGroupElement& e);
    void deleteIdge(int objId);
    void setActiveIdge(int objId);
    void setIdgeName(int objId, const QString& name);
    void setIdgeLockFlag(int objId, bool lockFlag);
    void setIdgeMainVisibility(int objId, bool visibility);
    void setIdgeMainImageData(int objId, vtkImageData* imageData);

signals:
    void documentChanged(TVelaDocument* doc);
    void fileNameChanged(TVelaDocument* doc);
    void modifiedChanged(TVelaDocument* doc);
    void polyDataGroupUpdated(TVelaDocument* doc, TPolyDataGroupSignal sig, int obj_id);
    void imageDataGroupUpdated(TVelaDocument* doc, TImageDataGroupSignal sig, int obj_id);
    // Every setModified(false), also on a document already unmodified, after any
    // modifiedChanged: the caller says the file named by getFileName() holds this
    // state, as a host does when it has saved.
    void markedUnmodified(TVelaDocument* doc);

private:
    using PdgeList = std::vector<std::unique_ptr<TVDPolyDataGroupElement>>;
    using IdgeList = std::vector<std::unique_ptr<TVDImageDataGroupElement>>;

    void init();
    void uninit();
    int getMaxPdgeObjId() const;
    int getMaxIdgeObjId() const;
    int getAvailablePdgeObjId() const;
    int getAvailableIdgeObjId() const;
    void updatePdgeTextureObjId(int idgeObjId, bool removed);

    // Sets the modified flag (announcing it when it changes) while signals are on.
    void markModified();
    void emitPdge(TPolyDataGroupSignal sig, int objId);
    void emitIdge(TImageDataGroupSignal sig, int objId);
    void replacePdgeModelProperty(TVDPolyDataGroupElement* e, vtkProperty* property);
    static vtkTexture* buildMainTexture(TVDImageDataGroupElement* e);

    QString fileName;
    bool modified;
    bool signalsEnabled;
    // Elements live on the heap so that pointers handed out by getPdge/getIdge stay
    // valid while other elements are added or removed.
    PdgeList pdges;
    int activePdgeObjId;
    IdgeList idges;
    int activeIdgeObjId;
};

#endif
