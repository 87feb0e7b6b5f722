// Runs a fuzz target's entry point over files, as libFuzzer would run one input:
// each argument is a file or a folder of files. Used by CTest to replay every input
// that ever crashed a reader.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <cstdint>
#include <cstdio>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

int main(int argc, char** argv)
{
    LLVMFuzzerInitialize(&argc, &argv);
    QStringList files;
    for (int i = 1; i < argc; ++i)
    {
        const QString path = QString::fromLocal8Bit(argv[i]);
        if (QFileInfo(path).isDir())
        {
            QDirIterator it(path, QDir::Files, QDirIterator::Subdirectories);
            while (it.hasNext())
                files.append(it.next());
        }
        else
            files.append(path);
    }
    files.sort();
    if (files.isEmpty())
    {
        std::fprintf(stderr, "no input files\n");
        return 1;
    }
    for (const QString& path : files)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
        {
            std::fprintf(stderr, "cannot read %s\n", qUtf8Printable(path));
            return 1;
        }
        const QByteArray bytes = file.readAll();
        std::fprintf(stderr, "replaying %s\n", qUtf8Printable(path));
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.constData()),
                               static_cast<size_t>(bytes.size()));
    }
    std::fprintf(stderr, "%d inputs replayed: each refused or read into sound models\n",
                 static_cast<int>(files.size()));
    return 0;
}
