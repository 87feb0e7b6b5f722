// Adds one model to a document and asks for the toolkit manager, the way a host starts
// (which loads the installed toolkits through the "plugins" link beside the program),
// then builds the document panels and the scanner view it links, and splits the views
// of the render widget the manager creates.
#include "TOrloScanner1RenderWidget.h"
#include "TPolyDataRenderWidget.h"
#include "TVDPolyDataGroupElement.h"
#include "TVelaDocument.h"
#include "TVelaDocumentContentWidget.h"
#include "TVelaDocumentPropertyWidget.h"
#include "TVelaToolkitMananger.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QSet>

#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>

#include <cstdio>

namespace
{
// Distinct files behind the mappings of a library in this process.
int libraryFiles(const char* fileName)
{
    QFile maps("/proc/self/maps");
    if (!maps.open(QIODevice::ReadOnly))
        return -1;
    QSet<QString> inodes;
    for (const QByteArray& line : maps.readAll().split('\n'))
        if (line.contains(fileName))
            inodes.insert(QString::fromLatin1(line).simplified().section(' ', 4, 4));
    return inodes.size();
}
} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);

    vtkNew<vtkPoints> points;
    points->InsertNextPoint(1.0, 2.0, 3.0);
    vtkNew<vtkPolyData> polyData;
    polyData->SetPoints(points);

    TVelaDocument document;
    TVDPolyDataGroupElement element;
    element.name = QStringLiteral("host model");
    element.modelPolyData = polyData;
    const int id = document.addPdge(element);
    const int count = document.getNumOfPdges();
    std::printf("models: %d\n", count);
    std::printf("first id: %d\n", id);
    std::printf("points: %lld\n",
                static_cast<long long>(document.getPdgeModelPolyData(id)->GetNumberOfPoints()));

    TVelaToolkitMananger* manager = TVelaToolkitMananger::getInst();
    std::printf("toolkit manager: %s\n", manager ? "yes" : "no");

    TVelaDocumentContentWidget tree;
    tree.initWidgetOption();
    tree.associateDocument(&document);
    TVelaDocumentPropertyWidget panel;
    panel.initWidgetOption();
    panel.associateDocument(&document);
    document.setActivePdge(id);
    std::printf("content rows: %d\n", tree.topLevelItemCount());
    std::printf("content current: %s\n", tree.currentItem() ? "yes" : "no");

    TOrloScanner1RenderWidget view;
    view.buildRendererDecorators();
    view.buildInteractors();
    view.buildPolyDataDecoratorAG();
    view.associateDocument(&document);
    std::printf("capture view: %s\n", qPrintable(view.getAction()->text()));
    std::printf("capture library files: %d\n", libraryFiles("libCaptureToolkit.so"));

    // The render widget comes from the manager by class id; its class is linked.
    auto* display = qobject_cast<TPolyDataRenderWidget*>(
        manager->createObject(QStringLiteral("TPolyDataRenderWidget"), nullptr));
    std::printf("display view: %s\n", display ? "yes" : "no");
    if (display)
    {
        display->buildRendererDecorators();
        display->buildInteractors();
        display->associateDocument(&document);
        display->splitSidebySide();
        display->splitUpandDown();
        std::printf("views after two splits: %d\n", display->getRenderers().size());
        display->closeCurrentWindow();
        std::printf("views after a close: %d\n", display->getRenderers().size());
        std::printf("display library files: %d\n", libraryFiles("libDisplayToolkit.so"));
        delete display;
    }
    return count == 1 && id > 0 && manager && display ? 0 : 1;
}
