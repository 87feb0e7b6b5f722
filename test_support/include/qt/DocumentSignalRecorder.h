#ifndef DOCUMENTSIGNALRECORDER_H
#define DOCUMENTSIGNALRECORDER_H

#include <QList>
#include <QObject>
#include <QString>

#include <string>
#include <vector>

class TVelaDocument;

// Records every signal of one TVelaDocument in order: which signal, the element
// kind and object id (element signals only) and the document's modified flag at
// the moment of the signal. Compare strings() against an expected list, e.g.
//   {"modifiedChanged m1", "polyDataGroupUpdated PDG_ADDED 1 m1"}
class DocumentSignalRecorder
{
public:
    enum Signal
    {
        DocumentChanged,
        FileNameChanged,
        ModifiedChanged,
        PolyDataGroupUpdated,
        ImageDataGroupUpdated
    };

    struct Record
    {
        Signal signal;
        int kind;  // TPolyDataGroupSignal or TImageDataGroupSignal; -1 for the others
        int objId; // 0 for the whole-document signals
        bool modified;
        // "documentChanged m0", "imageDataGroupUpdated IDG_DELETED 2 m1", ...
        QString toString() const;
    };

    explicit DocumentSignalRecorder(TVelaDocument* doc);
    ~DocumentSignalRecorder();
    DocumentSignalRecorder(const DocumentSignalRecorder&) = delete;
    DocumentSignalRecorder& operator=(const DocumentSignalRecorder&) = delete;

    const QList<Record>& records() const { return recorded; }
    std::vector<std::string> strings() const;
    int count() const { return recorded.size(); }
    void clear() { recorded.clear(); }

private:
    void record(Signal signal, int kind, int objId);

    TVelaDocument* doc;
    QObject context; // disconnects every recording when the recorder goes
    QList<Record> recorded;
};

#endif
