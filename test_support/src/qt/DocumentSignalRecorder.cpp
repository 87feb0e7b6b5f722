/*
 * Connects to the five signals of one document with context as the receiver, so every connection
 * ends when the recorder is destroyed. Each signal appends a Record with the document's modified
 * flag at that moment. toString and strings() turn the records into short texts that tests
 * compare.
 */
#include "DocumentSignalRecorder.h"

#include "TVelaDocument.h"

namespace
{
const char* signalName(DocumentSignalRecorder::Signal signal)
{
    switch (signal)
    {
    case DocumentSignalRecorder::DocumentChanged:
        return "documentChanged";
    case DocumentSignalRecorder::FileNameChanged:
        return "fileNameChanged";
    case DocumentSignalRecorder::ModifiedChanged:
        return "modifiedChanged";
    case DocumentSignalRecorder::PolyDataGroupUpdated:
        return "polyDataGroupUpdated";
    case DocumentSignalRecorder::ImageDataGroupUpdated:
        return "imageDataGroupUpdated";
    }
    // Reached only for a value outside the enum, which then prints as "?".
    return "?";
}

QString kindName(DocumentSignalRecorder::Signal signal, int kind)
{
    // Kinds 0 to 3 get these names; any other kind prints as a number, so poly data kind 7 gives
    // "PDG_7".
    static const char* const names[] = {"ADDED", "CHANGED", "DELETED", "ACTIVE_CHANGED"};
    const QString prefix = signal == DocumentSignalRecorder::PolyDataGroupUpdated ? "PDG_" : "IDG_";
    if (kind >= 0 && kind < 4)
        return prefix + names[kind];
    return prefix + QString::number(kind);
}
} // namespace

QString DocumentSignalRecorder::Record::toString() const
{
    QString text = QString::fromLatin1(signalName(signal));
    // Only element signals carry a kind and an id: ImageDataGroupUpdated with kind 2, id 2 on a
    // modified document gives "imageDataGroupUpdated IDG_DELETED 2 m1".
    if (signal == PolyDataGroupUpdated || signal == ImageDataGroupUpdated)
        text += QStringLiteral(" %1 %2").arg(kindName(signal, kind)).arg(objId);
    return text + (modified ? " m1" : " m0");
}

DocumentSignalRecorder::DocumentSignalRecorder(TVelaDocument* doc) : doc(doc)
{
    // Each lambda drops the document pointer it receives; whole-document signals record kind -1
    // and id 0.
    QObject::connect(doc, &TVelaDocument::documentChanged, &context,
                     [this](TVelaDocument*) { record(DocumentChanged, -1, 0); });
    QObject::connect(doc, &TVelaDocument::fileNameChanged, &context,
                     [this](TVelaDocument*) { record(FileNameChanged, -1, 0); });
    QObject::connect(doc, &TVelaDocument::modifiedChanged, &context,
                     [this](TVelaDocument*) { record(ModifiedChanged, -1, 0); });
    QObject::connect(doc, &TVelaDocument::polyDataGroupUpdated, &context,
                     [this](TVelaDocument*, TPolyDataGroupSignal sig, int objId)
                     { record(PolyDataGroupUpdated, sig, objId); });
    QObject::connect(doc, &TVelaDocument::imageDataGroupUpdated, &context,
                     [this](TVelaDocument*, TImageDataGroupSignal sig, int objId)
                     { record(ImageDataGroupUpdated, sig, objId); });
}

DocumentSignalRecorder::~DocumentSignalRecorder() = default;

std::vector<std::string> DocumentSignalRecorder::strings() const
{
    std::vector<std::string> result;
    for (const Record& r : recorded)
        result.push_back(r.toString().toStdString());
    return result;
}

void DocumentSignalRecorder::record(Signal signal, int kind, int objId)
{
    // isModified is read when the slot runs, so a modifiedChanged record holds the flag as it
    // stands after the change.
    recorded.append(Record{signal, kind, objId, doc->isModified()});
}
