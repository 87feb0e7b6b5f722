/*
 * Keeps the document's models and images as owned elements in two lists. Each element is addressed
 * by an object id, which addPdge and addIdge keep positive and unique, and the document holds one
 * VTK reference for each object an element points to. Changes go through these methods: they take
 * new references before releasing old ones, most of them mark the document modified, and they emit
 * a signal naming the element. import and copy bring in whole lists. Element signals are dropped
 * while signalsEnabled is false, and since listeners may change the lists from inside a signal,
 * methods look elements up again after emitting.
 */
#include "TVelaDocument.h"

#include "TVelaTexture.h"
#include "VTKUtil.h"

#include <vtkImageData.h>
#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkProperty.h>
#include <vtkSelection.h>
#include <vtkTexture.h>

#include <algorithm>
#include <limits>
#include <map>
#include <vector>

namespace
{
const char* const untitledFileName = "untitled.vsz";

template <typename List> int indexOfObjId(const List& list, int objId)
{
    // Id 0 names no element, so it is never found even if an element holds it.
    if (objId == 0)
        return -1;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i]->objId == objId)
            return static_cast<int>(i);
    return -1;
}

template <typename List> int maxObjId(const List& list)
{
    // An empty list gives 0, so the first id handed out is 1.
    int result = 0;
    for (const auto& e : list)
        result = std::max(result, e->objId);
    return result;
}

// Lowest free id below the largest one, else one past it; freed ids are reused.
template <typename List> int availableObjId(const List& list)
{
    const int max = maxObjId(list);
    // Ids 0 and 1 leave no gap below the maximum: an empty list gives 1, and a list holding only 1
    // gives 2.
    if (max < 2)
        return max + 1;
    std::vector<int> ids;
    ids.reserve(list.size());
    for (const auto& e : list)
        ids.push_back(e->objId);
    std::sort(ids.begin(), ids.end());
    int candidate = 1;
    // Example: ids {4, 1, 2} sort to {1, 2, 4}; 1 and 2 advance the candidate to 3, and 4 is above
    // it, so 3 is returned. Duplicates and ids below 1 are skipped by the first test.
    for (int id : ids)
    {
        if (id < candidate)
            continue;
        if (id > candidate)
            return candidate;
        ++candidate;
    }
    return max + 1;
}

bool shiftOverflows(int id, int shift)
{
    // Summed in 64 bits so the test itself cannot overflow; for example, id 2147483000 shifted by
    // 1000 overflows.
    return static_cast<qint64>(id) + shift > std::numeric_limits<int>::max();
}

// Registers the element's VTK objects and appends a stored copy.
template <typename List, typename Element> void appendImported(List& list, const Element& e)
{
    // The references are taken through e, but the stored copy holds the same pointers, so they
    // count for the copy.
    e.registerAllVtkObjects();
    list.emplace_back(new Element(e));
}

template <typename List> List copyElements(const List& list)
{
    List result;
    result.reserve(list.size());
    for (const auto& e : list)
    {
        // Each copy takes its own references, so the source list and the result can be released
        // independently.
        result.emplace_back(new typename List::value_type::element_type(*e));
        result.back()->registerAllVtkObjects();
    }
    return result;
}

template <typename T> void registerIfSet(T* obj)
{
    if (obj)
        obj->Register(nullptr);
}

template <typename T> void unregisterIfSet(T* obj)
{
    if (obj)
        obj->UnRegister(nullptr);
}

// Restores a flag when the scope is left, also by an exception.
class FlagRestorer
{
public:
    FlagRestorer(bool& flag, bool value) : flag(flag), saved(flag) { flag = value; }
    ~FlagRestorer() { flag = saved; }
    FlagRestorer(const FlagRestorer&) = delete;
    FlagRestorer& operator=(const FlagRestorer&) = delete;

private:
    bool& flag;
    bool saved;
};

void warnNoElement(const char* function, int objId)
{
    qWarning("%s(): no element has the object id %d.", function, objId);
}
} // namespace

TVelaDocument::TVelaDocument(QObject* parent) : QObject(parent)
{
    // Registered so these enum types can travel through queued signal connections.
    qRegisterMetaType<TPolyDataGroupSignal>("TPolyDataGroupSignal");
    qRegisterMetaType<TImageDataGroupSignal>("TImageDataGroupSignal");
    init();
}

TVelaDocument::~TVelaDocument()
{
    uninit();
}

void TVelaDocument::init()
{
    // The lists are left alone here; uninit empties them.
    fileName = QString::fromLatin1(untitledFileName);
    modified = false;
    signalsEnabled = true;
    activePdgeObjId = 0;
    activeIdgeObjId = 0;
}

void TVelaDocument::uninit()
{
    // Each element releases its references before clear lets the unique pointers free the
    // elements.
    for (const auto& e : pdges)
        e->unregisterAllVtkObjects();
    for (const auto& e : idges)
        e->unregisterAllVtkObjects();
    pdges.clear();
    idges.clear();
}

void TVelaDocument::newFile()
{
    uninit();
    init();
    // Emitted even while signals are held back, as are the other documentChanged signals.
    emit documentChanged(this);
}

void TVelaDocument::copy(const TVelaDocument& other)
{
    // Take the new references before dropping the old ones, so copying a document
    // into itself keeps every object alive.
    PdgeList newPdges = copyElements(other.pdges);
    IdgeList newIdges = copyElements(other.idges);
    const QString newFileName = other.fileName;
    const bool newModified = other.modified;
    const bool newSignalsEnabled = other.signalsEnabled;
    const int newActivePdge = other.activePdgeObjId;
    const int newActiveIdge = other.activeIdgeObjId;

    uninit();
    pdges = std::move(newPdges);
    idges = std::move(newIdges);
    fileName = newFileName;
    modified = newModified;
    signalsEnabled = newSignalsEnabled;
    activePdgeObjId = newActivePdge;
    activeIdgeObjId = newActiveIdge;
    emit documentChanged(this);
}

void TVelaDocument::import(const TVelaDocument& other)
{
    FlagRestorer signalsOff(signalsEnabled, false);

    // The current largest ids are the shifts, so imported ids cannot meet existing ones; for
    // example, images 1 and 2 here and 1 and 3 in other become 3 and 5.
    const int maxP = getMaxPdgeObjId();
    const int maxI = getMaxIdgeObjId();
    // Copies first: other may be this document.
    std::vector<TVDImageDataGroupElement> images;
    for (const auto& e : other.idges)
        images.push_back(*e);
    std::vector<TVDPolyDataGroupElement> models;
    for (const auto& e : other.pdges)
        models.push_back(*e);

    // The other document's name is taken only when this one is untitled and holds no models.
    if (fileName == QLatin1String(untitledFileName) && pdges.empty())
        fileName = other.fileName;
    // Set directly, since markModified does nothing while signals are held back.
    modified = true;

    // Ids that would pass INT_MAX once shifted (only a crafted file holds such ids)
    // get fresh ids after every shifted element is in; textures follow their image.
    std::map<int, int> freshImageIds;
    std::vector<TVDImageDataGroupElement*> lateImages;
    for (TVDImageDataGroupElement& e : images)
    {
        if (shiftOverflows(e.objId, maxI))
        {
            // Pointers into images stay valid, because the vector is not resized after the copies
            // are made.
            lateImages.push_back(&e);
            continue;
        }
        e.objId += maxI;
        appendImported(idges, e);
    }
    for (TVDImageDataGroupElement* e : lateImages)
    {
        // Chosen after all shifted images are in, so the fresh id cannot collide with one of them.
        const int fresh = getAvailableIdgeObjId();
        qWarning("%s(): image id %d is too large to shift; it becomes %d.", "TVelaDocument::import",
                 e->objId, fresh);
        freshImageIds[e->objId] = fresh;
        e->objId = fresh;
        appendImported(idges, *e);
    }
    // Maps a texture id from other to the id its image got here. Ids of 0 or below mean no texture
    // and stay as they are, ids given fresh numbers follow the map, and an id that would overflow
    // yet names no imported image becomes 0.
    const auto importedImageId = [&](int id)
    {
        if (id <= 0)
            return id;
        const auto it = freshImageIds.find(id);
        if (it != freshImageIds.end())
            return it->second;
        return shiftOverflows(id, maxI) ? 0 : id + maxI;
    };

    std::vector<TVDPolyDataGroupElement*> lateModels;
    for (TVDPolyDataGroupElement& e : models)
    {
        // Texture ids are rewritten before the overflow check, so late models carry rewritten ids
        // too.
        e.modelTextureObjId = importedImageId(e.modelTextureObjId);
        for (int& id : e.imageFrameTextureObjIds)
            id = importedImageId(id);
        if (shiftOverflows(e.objId, maxP))
        {
            lateModels.push_back(&e);
            continue;
        }
        e.objId += maxP;
        appendImported(pdges, e);
    }
    for (TVDPolyDataGroupElement* e : lateModels)
    {
        const int fresh = getAvailablePdgeObjId();
        qWarning("%s(): model id %d is too large to shift; it becomes %d.", "TVelaDocument::import",
                 e->objId, fresh);
        e->objId = fresh;
        appendImported(pdges, *e);
    }

    if (!pdges.empty())
    {
        // An active id that names no model, such as 0, hands activity to the last model in the
        // list; either way the active model is made visible.
        if (getPdgeIndex(activePdgeObjId) < 0)
            activePdgeObjId = pdges.back()->objId;
        getPdge(activePdgeObjId)->visibility = true;
    }
    emit documentChanged(this);
}

QString TVelaDocument::getFileName() const
{
    return fileName;
}

void TVelaDocument::setFileName(const QString& newFileName)
{
    if (fileName == newFileName)
        return;
    fileName = newFileName;
    if (signalsEnabled)
        emit fileNameChanged(this);
}

bool TVelaDocument::isUntitledFileName() const
{
    return fileName == QLatin1String(untitledFileName);
}

bool TVelaDocument::isModified() const
{
    return modified;
}

void TVelaDocument::setModified(bool newModified)
{
    const bool changed = modified != newModified;
    modified = newModified;
    if (!signalsEnabled)
        return;
    if (changed)
        emit modifiedChanged(this);
    // Also when the flag was clear already: a save of an unmodified document under a
    // new name must be heard too.
    if (!newModified)
        emit markedUnmodified(this);
}

void TVelaDocument::markModified()
{
    // Does nothing while signals are held back, not even setting the flag; only a change from
    // unmodified emits.
    if (!signalsEnabled || modified)
        return;
    modified = true;
    emit modifiedChanged(this);
}

void TVelaDocument::emitPdge(TPolyDataGroupSignal sig, int objId)
{
    // Element signals are dropped, not queued, while signals are held back.
    if (signalsEnabled)
        emit polyDataGroupUpdated(this, sig, objId);
}

void TVelaDocument::emitIdge(TImageDataGroupSignal sig, int objId)
{
    if (signalsEnabled)
        emit imageDataGroupUpdated(this, sig, objId);
}

int TVelaDocument::getMaxPdgeObjId() const
{
    return maxObjId(pdges);
}

int TVelaDocument::getMaxIdgeObjId() const
{
    return maxObjId(idges);
}

int TVelaDocument::getAvailablePdgeObjId() const
{
    return availableObjId(pdges);
}

int TVelaDocument::getAvailableIdgeObjId() const
{
    return availableObjId(idges);
}

// ---------------------------------------------------------------------------- models

int TVelaDocument::getNumOfPdges() const
{
    return static_cast<int>(pdges.size());
}

int TVelaDocument::getPdgeObjId(int index) const
{
    // Out-of-range positions give 0, which getPdge and the other lookups never find.
    if (index < 0 || index >= getNumOfPdges())
        return 0;
    return pdges[index]->objId;
}

int TVelaDocument::getPdgeIndex(int objId) const
{
    return indexOfObjId(pdges, objId);
}

TVDPolyDataGroupElement* TVelaDocument::getPdge(int objId)
{
    const int index = getPdgeIndex(objId);
    return index < 0 ? nullptr : pdges[index].get();
}

const TVDPolyDataGroupElement* TVelaDocument::getPdge(int objId) const
{
    const int index = getPdgeIndex(objId);
    return index < 0 ? nullptr : pdges[index].get();
}

const TVDPolyDataGroupElement* TVelaDocument::getActivePdge() const
{
    // Null when the active id names no model, including 0.
    return getPdge(activePdgeObjId);
}

int TVelaDocument::getActivePdgeIndex() const
{
    return getPdgeIndex(activePdgeObjId);
}

int TVelaDocument::getActivePdgeObjId() const
{
    return activePdgeObjId;
}

// Matched by pointer identity: the first model holding pd wins, and null or no match gives 0.
int TVelaDocument::findPdgeObjIdByModelPd(const vtkPolyData* pd) const
{
    if (!pd)
        return 0;
    for (const auto& e : pdges)
        if (e->modelPolyData == pd)
            return e->objId;
    return 0;
}

// The getters that take an id return an empty name, false, null or 0 when no model has that id.
QString TVelaDocument::getPdgeName(int objId) const
{
    const TVDPolyDataGroupElement* e = getPdge(objId);
    return e ? e->name : QString();
}

bool TVelaDocument::getPdgeLockFlag(int objId) const
{
    const TVDPolyDataGroupElement* e = getPdge(objId);
    return e && e->lockFlag;
}

bool TVelaDocument::getPdgeVisibility(int objId) const
{
    const TVDPolyDataGroupElement* e = getPdge(objId);
    return e && e->visibility;
}

bool TVelaDocument::getPdgeModelVisibility(int objId) const
{
    const TVDPolyDataGroupElement* e = getPdge(objId);
    return e && e->modelVisibility;
}

bool TVelaDocument::getPdgeImageFrameVisibility(int objId) const
{
    const TVDPolyDataGroupElement* e = getPdge(objId);
    return e && e->imageFrameVisibility;
}

vtkPolyData* TVelaDocument::getPdgeModelPolyData(int objId) const
{
    const TVDPolyDataGroupElement* e = getPdge(objId);
    return e ? e->modelPolyData : nullptr;
}

vtkPolyData* TVelaDocument::getPdgeMarkerPolyData(int objId) const
{
    const TVDPolyDataGroupElement* e = getPdge(objId);
    return e ? e->markerPolyData : nullptr;
}

vtkSelection* TVelaDocument::getPdgeModelSelection(int objId) const
{
    const TVDPolyDataGroupElement* e = getPdge(objId);
    return e ? e->modelSelection : nullptr;
}

vtkProperty* TVelaDocument::getPdgeModelProperty(int objId) const
{
    const TVDPolyDataGroupElement* e = getPdge(objId);
    return e ? e->modelProperty : nullptr;
}

int TVelaDocument::getPdgeModelTextureObjId(int objId) const
{
    const TVDPolyDataGroupElement* e = getPdge(objId);
    return e ? e->modelTextureObjId : 0;
}

int TVelaDocument::addPdge(const TVDPolyDataGroupElement& e)
{
    int objId = e.objId;
    // Example: with ids 1 and 2 in use, an element with id 2 gets 3 and a warning, id 0 gets 3
    // silently, and a free positive id such as 7 is kept.
    if (objId < 0 || (objId > 0 && getPdgeIndex(objId) >= 0))
    {
        const int fresh = getAvailablePdgeObjId();
        qWarning("%s(): object id %d is negative or in use; the model gets %d.",
                 "TVelaDocument::addPdge", objId, fresh);
        objId = fresh;
    }
    else if (objId == 0)
    {
        objId = getAvailablePdgeObjId();
    }

    std::unique_ptr<TVDPolyDataGroupElement> stored(new TVDPolyDataGroupElement(e));
    stored->objId = objId;
    // A newly added model starts unlocked, whatever e held.
    stored->lockFlag = false;
    // The stored copy holds e's pointers, so its own references are taken here.
    stored->registerAllVtkObjects();
    pdges.push_back(std::move(stored));

    // Marked before the signal, so listeners already see the document as modified.
    markModified();
    emitPdge(PDG_ADDED, objId);
    return objId;
}

void TVelaDocument::setPdge(const TVDPolyDataGroupElement& e)
{
    const int objId = e.objId;
    TVDPolyDataGroupElement* stored = getPdge(objId);
    if (!stored)
        return warnNoElement("TVelaDocument::setPdge", objId);

    // e may be the stored element itself: keep the old one until the new references exist.
    e.registerAllVtkObjects();
    // Copied by value, so old keeps the pointers the stored element held before the assignment;
    // unlike addPdge, this keeps e's lock flag.
    const TVDPolyDataGroupElement old = *stored;
    *stored = e;
    old.unregisterAllVtkObjects();

    markModified();
    emitPdge(PDG_CHANGED, objId);
}

void TVelaDocument::deletePdge(int objId)
{
    if (getPdgeIndex(objId) < 0)
        return warnNoElement("TVelaDocument::deletePdge", objId);

    if (objId == activePdgeObjId)
    {
        activePdgeObjId = 0;
        // Signalled before removal, so listeners can still find the model.
        emitPdge(PDG_ACTIVE_CHANGED, 0);
    }
    // A listener may have changed the list meanwhile.
    const int index = getPdgeIndex(objId);
    if (index < 0)
        return;
    // Moved out of the list first, so the element survives the erase until its references are
    // released; it is freed when removed goes out of scope.
    std::unique_ptr<TVDPolyDataGroupElement> removed = std::move(pdges[index]);
    pdges.erase(pdges.begin() + index);
    removed->unregisterAllVtkObjects();

    markModified();
    emitPdge(PDG_DELETED, objId);
}

void TVelaDocument::setActivePdge(int objId)
{
    // Not validated: an id of no model (0 above all) clears the active model.
    if (activePdgeObjId == objId)
        return;
    activePdgeObjId = objId;
    emitPdge(PDG_ACTIVE_CHANGED, objId);
}

void TVelaDocument::setPdgeName(int objId, const QString& name)
{
    TVDPolyDataGroupElement* e = getPdge(objId);
    if (!e)
        return warnNoElement("TVelaDocument::setPdgeName", objId);
    if (e->name == name)
        return;
    e->name = name;
    markModified();
    emitPdge(PDG_CHANGED, objId);
}

void TVelaDocument::setPdgeVisibility(int objId, bool visibility)
{
    TVDPolyDataGroupElement* e = getPdge(objId);
    if (!e)
        return warnNoElement("TVelaDocument::setPdgeVisibility", objId);
    if (e->visibility == visibility)
        return;
    // Visibility changes signal without marking the document modified, and the other visibility
    // setters do the same.
    e->visibility = visibility;
    emitPdge(PDG_CHANGED, objId);
}

void TVelaDocument::setPdgeModelVisibility(int objId, bool visibility)
{
    TVDPolyDataGroupElement* e = getPdge(objId);
    if (!e)
        return warnNoElement("TVelaDocument::setPdgeModelVisibility", objId);
    if (e->modelVisibility == visibility)
        return;
    e->modelVisibility = visibility;
    emitPdge(PDG_CHANGED, objId);
}

void TVelaDocument::setPdgeImageFrameVisibility(int objId, bool visibility)
{
    TVDPolyDataGroupElement* e = getPdge(objId);
    if (!e)
        return warnNoElement("TVelaDocument::setPdgeImageFrameVisibility", objId);
    if (e->imageFrameVisibility == visibility)
        return;
    e->imageFrameVisibility = visibility;
    emitPdge(PDG_CHANGED, objId);
}

void TVelaDocument::setPdgeLockFlag(int objId, bool lockFlag)
{
    // Every filter run locks its inputs: this never marks the document modified.
    TVDPolyDataGroupElement* e = getPdge(objId);
    if (!e)
        return warnNoElement("TVelaDocument::setPdgeLockFlag", objId);
    if (e->lockFlag == lockFlag)
        return;
    e->lockFlag = lockFlag;
    emitPdge(PDG_CHANGED, objId);
}

void TVelaDocument::setPdgeModelPolyData(int objId, vtkPolyData* pd)
{
    TVDPolyDataGroupElement* e = getPdge(objId);
    if (!e)
        return warnNoElement("TVelaDocument::setPdgeModelPolyData", objId);
    // A model must keep its poly data: null is refused with a warning and nothing changes.
    if (!pd)
    {
        qWarning("%s(): a model needs poly data; null refused.",
                 "TVelaDocument::setPdgeModelPolyData");
        return;
    }
    if (e->modelPolyData == pd)
        return;
    pd->Register(nullptr);
    unregisterIfSet(e->modelPolyData);
    e->modelPolyData = pd;
    // A selection names cells or points of the old geometry.
    unregisterIfSet(e->modelSelection);
    // Dropping the selection sends no signal of its own; the one PDG_CHANGED below covers it.
    e->modelSelection = nullptr;

    markModified();
    emitPdge(PDG_CHANGED, objId);
}

void TVelaDocument::setPdgeMarkerPolyData(int objId, vtkPolyData* pd)
{
    TVDPolyDataGroupElement* e = getPdge(objId);
    if (!e)
        return warnNoElement("TVelaDocument::setPdgeMarkerPolyData", objId);
    // Null is allowed and clears the marker. With no same-pointer check, passing the current
    // marker gains one reference and then loses one, keeping its count, and the document is still
    // marked modified and signalled.
    registerIfSet(pd);
    unregisterIfSet(e->markerPolyData);
    e->markerPolyData = pd;

    markModified();
    emitPdge(PDG_CHANGED, objId);
}

void TVelaDocument::setPdgeModelProperty(int objId, vtkProperty* property)
{
    TVDPolyDataGroupElement* e = getPdge(objId);
    if (!e)
        return warnNoElement("TVelaDocument::setPdgeModelProperty", objId);
    if (!property)
    {
        qWarning("%s(): a model needs a property; null refused.",
                 "TVelaDocument::setPdgeModelProperty");
        return;
    }
    if (e->modelProperty == property)
        return;
    // This setter does not mark the document modified; setPdgeModelTextureObjId marks it after
    // calling here.
    replacePdgeModelProperty(e, property);
    emitPdge(PDG_CHANGED, objId);
}

void TVelaDocument::replacePdgeModelProperty(TVDPolyDataGroupElement* e, vtkProperty* property)
{
    property->Register(nullptr);
    unregisterIfSet(e->modelProperty);
    e->modelProperty = property;
}

void TVelaDocument::setPdgeModelSelection(int objId, vtkSelection* selection)
{
    TVDPolyDataGroupElement* e = getPdge(objId);
    if (!e)
        return warnNoElement("TVelaDocument::setPdgeModelSelection", objId);
    if (e->modelSelection == selection)
        return;
    // Releasing first is harmless because equal pointers returned above; null clears the
    // selection, and the modified flag is left as it is.
    unregisterIfSet(e->modelSelection);
    registerIfSet(selection);
    e->modelSelection = selection;
    emitPdge(PDG_CHANGED, objId);
}

void TVelaDocument::setPdgeModelTextureObjId(int objId, int idgeObjId)
{
    TVDPolyDataGroupElement* m = getPdge(objId);
    if (!m)
        return warnNoElement("TVelaDocument::setPdgeModelTextureObjId", objId);
    TVDImageDataGroupElement* image = nullptr;
    // Id 0 removes the texture; an unknown image id changes nothing apart from the warning.
    if (idgeObjId != 0)
    {
        image = getIdge(idgeObjId);
        if (!image)
            return warnNoElement("TVelaDocument::setPdgeModelTextureObjId", idgeObjId);
    }

    // The old texture counts only when the model names an image and has a property to carry the
    // texture.
    vtkTexture* oldTexture = (m->modelTextureObjId != 0 && m->modelProperty)
                                 ? m->modelProperty->GetTexture(TVELA_TEXTURE_UNIT0)
                                 : nullptr;
    vtkTexture* newTexture = nullptr;
    if (image)
        newTexture = image->mainTexture ? image->mainTexture : buildMainTexture(image);
    // Skipped only when both the id and the texture match, so the same id with a rebuilt texture
    // still replaces the property.
    if (oldTexture == newTexture && idgeObjId == m->modelTextureObjId)
        return;

    // A new property, so that snapshots sharing the old one keep their texture.
    vtkNew<vtkProperty> property;
    if (m->modelProperty)
        VTKUtil::deepCopyProperty(property, m->modelProperty);
    // Unit 0 is cleared only when an old or new texture exists, so with neither, the copied
    // property's unit 0 is left as it was.
    if (property->GetTexture(TVELA_TEXTURE_UNIT0) && (oldTexture || newTexture))
        property->RemoveTexture(TVELA_TEXTURE_UNIT0);
    if (newTexture)
        property->SetTexture(TVELA_TEXTURE_UNIT0, newTexture);

    // Stored before the property is set, so listeners of the PDG_CHANGED sent from there already
    // see the new id; the vtkNew reference ends on return, leaving only the model's reference.
    m->modelTextureObjId = idgeObjId;
    setPdgeModelProperty(objId, property);
    markModified();
}

void TVelaDocument::updatePdgeTextureObjId(int idgeObjId, bool removed)
{
    // Ids first: the calls below send signals whose listeners may change the list.
    QList<int> textured;
    for (const auto& e : pdges)
        if (e->modelTextureObjId == idgeObjId)
            textured.append(e->objId);
    for (int objId : textured)
        if (getPdgeModelTextureObjId(objId) == idgeObjId)
            setPdgeModelTextureObjId(objId, removed ? 0 : idgeObjId);
}

// ---------------------------------------------------------------------------- images

int TVelaDocument::getNumOfIdges() const
{
    return static_cast<int>(idges.size());
}

int TVelaDocument::getIdgeObjId(int index) const
{
    if (index < 0 || index >= getNumOfIdges())
        return 0;
    return idges[index]->objId;
}

int TVelaDocument::getIdgeIndex(int objId) const
{
    return indexOfObjId(idges, objId);
}

TVDImageDataGroupElement* TVelaDocument::getIdge(int objId)
{
    const int index = getIdgeIndex(objId);
    return index < 0 ? nullptr : idges[index].get();
}

const TVDImageDataGroupElement* TVelaDocument::getIdge(int objId) const
{
    const int index = getIdgeIndex(objId);
    return index < 0 ? nullptr : idges[index].get();
}

const TVDImageDataGroupElement* TVelaDocument::getActiveIdge() const
{
    return getIdge(activeIdgeObjId);
}

int TVelaDocument::getActiveIdgeIndex() const
{
    return getIdgeIndex(activeIdgeObjId);
}

int TVelaDocument::getActiveIdgeObjId() const
{
    return activeIdgeObjId;
}

QString TVelaDocument::getIdgeName(int objId) const
{
    const TVDImageDataGroupElement* e = getIdge(objId);
    return e ? e->name : QString();
}

bool TVelaDocument::getIdgeLockFlag(int objId) const
{
    const TVDImageDataGroupElement* e = getIdge(objId);
    return e && e->lockFlag;
}

bool TVelaDocument::getIdgeMainVisibility(int objId) const
{
    const TVDImageDataGroupElement* e = getIdge(objId);
    return e && e->mainVisibility;
}

vtkImageData* TVelaDocument::getIdgeMainImageData(int objId) const
{
    const TVDImageDataGroupElement* e = getIdge(objId);
    return e ? e->mainImageData : nullptr;
}

vtkTexture* TVelaDocument::getIdgeMainTexture(int objId) const
{
    const TVDImageDataGroupElement* e = getIdge(objId);
    return e ? e->mainTexture : nullptr;
}

vtkTexture* TVelaDocument::getIdgeMainTextureSafe(int objId)
{
    TVDImageDataGroupElement* e = getIdge(objId);
    if (!e)
        return nullptr;
    // Builds and keeps the texture on first request; the const getter above returns null instead.
    return e->mainTexture ? e->mainTexture : buildMainTexture(e);
}

vtkTexture* TVelaDocument::buildMainTexture(TVDImageDataGroupElement* e)
{
    // The reference of New() is the stored element's own one.
    vtkTexture* texture = vtkTexture::New();
    // The texture reads the image's current data, and setIdgeMainImageData builds a new texture
    // when the data change; no signal is sent and the document is not marked modified.
    texture->SetInputData(e->mainImageData);
    e->mainTexture = texture;
    return texture;
}

int TVelaDocument::addIdge(const TVDImageDataGroupElement& e)
{
    int objId = e.objId;
    // Same id rules as addPdge, applied to the image list.
    if (objId < 0 || (objId > 0 && getIdgeIndex(objId) >= 0))
    {
        const int fresh = getAvailableIdgeObjId();
        qWarning("%s(): object id %d is negative or in use; the image gets %d.",
                 "TVelaDocument::addIdge", objId, fresh);
        objId = fresh;
    }
    else if (objId == 0)
    {
        objId = getAvailableIdgeObjId();
    }

    std::unique_ptr<TVDImageDataGroupElement> stored(new TVDImageDataGroupElement(e));
    stored->objId = objId;
    stored->lockFlag = false;
    stored->registerAllVtkObjects();
    idges.push_back(std::move(stored));

    markModified();
    emitIdge(IDG_ADDED, objId);
    return objId;
}

void TVelaDocument::setIdge(const TVDImageDataGroupElement& e)
{
    const int objId = e.objId;
    TVDImageDataGroupElement* stored = getIdge(objId);
    if (!stored)
        return warnNoElement("TVelaDocument::setIdge", objId);

    // e may be the stored element itself; the same register-then-release order as in setPdge keeps
    // shared objects alive.
    e.registerAllVtkObjects();
    const TVDImageDataGroupElement old = *stored;
    *stored = e;
    old.unregisterAllVtkObjects();

    markModified();
    emitIdge(IDG_CHANGED, objId);
    // Models textured by this image rebuild their property in case the image now has another
    // texture.
    updatePdgeTextureObjId(objId, false);
}

void TVelaDocument::deleteIdge(int objId)
{
    const int index = getIdgeIndex(objId);
    if (index < 0)
        return warnNoElement("TVelaDocument::deleteIdge", objId);

    // Positions at or after the removed one shift; the active image is dropped then.
    const int activeIndex = getActiveIdgeIndex();
    // Example: with A, B and C, and B active at position 1, deleting A or B clears the active
    // image, while deleting C leaves it.
    if (activeIndex >= 0 && index <= activeIndex)
    {
        activeIdgeObjId = 0;
        emitIdge(IDG_ACTIVE_CHANGED, 0);
    }
    // Looked up again, since a listener of the signal above may have changed the list.
    const int currentIndex = getIdgeIndex(objId);
    if (currentIndex < 0)
        return;
    std::unique_ptr<TVDImageDataGroupElement> removed = std::move(idges[currentIndex]);
    idges.erase(idges.begin() + currentIndex);
    removed->unregisterAllVtkObjects();

    markModified();
    emitIdge(IDG_DELETED, objId);
    // Models that used this image as their texture lose it, and their texture id becomes 0.
    updatePdgeTextureObjId(objId, true);
}

void TVelaDocument::setActiveIdge(int objId)
{
    if (activeIdgeObjId == objId)
        return;
    // As in setActivePdge, the id is not checked against the image list.
    activeIdgeObjId = objId;
    emitIdge(IDG_ACTIVE_CHANGED, objId);
}

void TVelaDocument::setIdgeName(int objId, const QString& name)
{
    TVDImageDataGroupElement* e = getIdge(objId);
    if (!e)
        return warnNoElement("TVelaDocument::setIdgeName", objId);
    if (e->name == name)
        return;
    e->name = name;
    markModified();
    emitIdge(IDG_CHANGED, objId);
}

void TVelaDocument::setIdgeLockFlag(int objId, bool lockFlag)
{
    TVDImageDataGroupElement* e = getIdge(objId);
    if (!e)
        return warnNoElement("TVelaDocument::setIdgeLockFlag", objId);
    if (e->lockFlag == lockFlag)
        return;
    e->lockFlag = lockFlag;
    // Unlike setPdgeLockFlag, locking an image marks the document modified.
    markModified();
    emitIdge(IDG_CHANGED, objId);
}

void TVelaDocument::setIdgeMainVisibility(int objId, bool visibility)
{
    TVDImageDataGroupElement* e = getIdge(objId);
    if (!e)
        return warnNoElement("TVelaDocument::setIdgeMainVisibility", objId);
    if (e->mainVisibility == visibility)
        return;
    e->mainVisibility = visibility;
    emitIdge(IDG_CHANGED, objId);
}

void TVelaDocument::setIdgeMainImageData(int objId, vtkImageData* imageData)
{
    TVDImageDataGroupElement* e = getIdge(objId);
    if (!e)
        return warnNoElement("TVelaDocument::setIdgeMainImageData", objId);
    if (!imageData)
    {
        qWarning("%s(): an image needs image data; null refused.",
                 "TVelaDocument::setIdgeMainImageData");
        return;
    }
    if (e->mainImageData == imageData)
        return;
    imageData->Register(nullptr);
    unregisterIfSet(e->mainImageData);
    e->mainImageData = imageData;
    // A texture bound to the old data is replaced by one on the new data; when there is no
    // texture, none is built.
    if (e->mainTexture)
    {
        e->mainTexture->UnRegister(nullptr);
        e->mainTexture = nullptr;
        buildMainTexture(e);
    }

    markModified();
    emitIdge(IDG_CHANGED, objId);
    // Textured models pick up the rebuilt texture, since it differs from the one their property
    // holds.
    updatePdgeTextureObjId(objId, false);
}
