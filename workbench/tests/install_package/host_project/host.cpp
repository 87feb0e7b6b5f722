// Adds one model to a document and asks for the toolkit manager, the way a host starts
// (which loads the installed toolkits through the "plugins" link beside the program).
#include "TVDPolyDataGroupElement.h"
#include "TVelaDocument.h"
#include "TVelaToolkitMananger.h"

#include <QCoreApplication>

#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);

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
    return count == 1 && id > 0 && manager ? 0 : 1;
}
