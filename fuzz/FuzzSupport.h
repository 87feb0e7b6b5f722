#ifndef FUZZSUPPORT_H
#define FUZZSUPPORT_H

// What every fuzz target shares: a host's setup (an application object, the
// toolkits loaded from plugins/ by the toolkit manager), a scratch folder, the
// input cut into pieces, and the check that a document handed out is sound.

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstddef>
#include <cstdint>

class TVelaDocument;

namespace FuzzSupport
{
// Creates the application and loads the toolkits once; Qt and VTK messages are
// silenced (a damaged file makes many).
void initialise(int* argc, char*** argv);

// A fresh empty folder for this input's files.
QString scratchFolder();
void writeFile(const QString& path, const QByteArray& bytes);

// The input cut at each "\n%%piece%%\n"; there is always at least one piece.
QList<QByteArray> pieces(const uint8_t* data, size_t size);
extern const char* const separator;

// The document the reader with this class id (from a loaded toolkit) makes of the
// file; aborts when the reader hands out a model whose cells or arrays do not fit
// its points, or when the toolkit is missing.
void readAndCheck(const char* readerClassId, const QString& path);
// Aborts when a model of the document is malformed.
void checkDocument(const TVelaDocument* doc);
} // namespace FuzzSupport

#endif
