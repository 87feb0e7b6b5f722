#ifndef STORAGETESTSUPPORT_H
#define STORAGETESTSUPPORT_H

// Helpers of the storage toolkit's tests: objects created by class id through the
// real plug-in, the Qt message log, and small files.

#include "TVelaDocument.h"
#include "TVelaReader.h"
#include "TVelaToolkitMananger.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>
#include <vtkSphereSource.h>

#include <gtest/gtest.h>

#include <memory>

// A new object of the class listed under classId, cast to T; null when the
// storage toolkit was not loaded or the id names another kind of class.
template <typename T> std::unique_ptr<T> createByClassId(const char* classId)
{
    QObject* obj = TVelaToolkitMananger::getInst()->createObject(classId, nullptr);
    T* typed = qobject_cast<T*>(obj);
    if (!typed)
        delete obj;
    return std::unique_ptr<T>(typed);
}

// A reader of the plug-in created by its class id, and a folder for its files.
class StorageReaderTest : public ::testing::Test
{
protected:
    explicit StorageReaderTest(const char* classId) : classId(classId) {}
    void SetUp() override
    {
        reader = createByClassId<TVelaReader>(classId);
        ASSERT_TRUE(reader) << "the storage toolkit was not loaded from the plugins folder";
    }
    QString path(const QString& name) const { return dir.filePath(name); }
    std::unique_ptr<TVelaDocument> read(const QString& name)
    {
        return std::unique_ptr<TVelaDocument>(reader->read(path(name)));
    }

    const char* classId;
    QTemporaryDir dir;
    std::unique_ptr<TVelaReader> reader;
};

// A small closed triangle mesh of its own.
inline vtkSmartPointer<vtkPolyData> sphereMesh()
{
    vtkNew<vtkSphereSource> source;
    source->SetThetaResolution(8);
    source->SetPhiResolution(6);
    source->Update();
    auto mesh = vtkSmartPointer<vtkPolyData>::New();
    mesh->DeepCopy(source->GetOutput());
    return mesh;
}

// Records the Qt message log while it exists.
class MessageLog
{
public:
    struct Entry
    {
        QtMsgType type;
        QString text;
    };

    MessageLog()
    {
        current() = this;
        previous = qInstallMessageHandler(&MessageLog::handle);
    }
    ~MessageLog()
    {
        qInstallMessageHandler(previous);
        current() = nullptr;
    }
    MessageLog(const MessageLog&) = delete;
    MessageLog& operator=(const MessageLog&) = delete;

    QStringList texts(QtMsgType type) const
    {
        QStringList list;
        for (const Entry& e : entries)
            if (e.type == type)
                list.append(e.text);
        return list;
    }
    QStringList warnings() const { return texts(QtWarningMsg); }
    // Messages of this type that contain every one of the given parts.
    int count(QtMsgType type, const QStringList& parts) const
    {
        int n = 0;
        for (const QString& text : texts(type))
        {
            bool all = true;
            for (const QString& part : parts)
                all = all && text.contains(part);
            n += all ? 1 : 0;
        }
        return n;
    }

    QList<Entry> entries;

private:
    static MessageLog*& current()
    {
        static MessageLog* log = nullptr;
        return log;
    }
    static void handle(QtMsgType type, const QMessageLogContext&, const QString& text)
    {
        if (current())
            current()->entries.append({type, text});
    }
    QtMessageHandler previous = nullptr;
};

inline void writeTextFile(const QString& path, const QByteArray& text)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(text);
}

#endif
