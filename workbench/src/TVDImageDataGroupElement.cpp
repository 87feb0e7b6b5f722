/*
 * Holds one image entry whose copies share raw VTK pointers. Copying takes no references, so an
 * owner calls registerAllVtkObjects for each copy it keeps and unregisterAllVtkObjects when it
 * drops one. Only the image data and the texture are counted, and null pointers are skipped.
 */
#include "TVDImageDataGroupElement.h"

#include <vtkImageData.h>
#include <vtkTexture.h>

TVDImageDataGroupElement::TVDImageDataGroupElement()
    : objId(0), lockFlag(false), visibility(true), mainImageData(nullptr), mainVisibility(true),
      mainTexture(nullptr)
{
}

TVDImageDataGroupElement::TVDImageDataGroupElement(const TVDImageDataGroupElement& other) = default;
TVDImageDataGroupElement&
TVDImageDataGroupElement::operator=(const TVDImageDataGroupElement& other) = default;
TVDImageDataGroupElement::~TVDImageDataGroupElement() = default;

void TVDImageDataGroupElement::registerAllVtkObjects() const
{
    if (mainImageData)
        mainImageData->Register(nullptr);
    if (mainTexture)
        mainTexture->Register(nullptr);
}

void TVDImageDataGroupElement::unregisterAllVtkObjects() const
{
    if (mainImageData)
        mainImageData->UnRegister(nullptr);
    if (mainTexture)
        mainTexture->UnRegister(nullptr);
}
