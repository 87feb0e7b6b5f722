// VTK 9 keeps a property's textures by name; the system stores a model's texture under
// TVELA_TEXTURE_UNIT0. The OpenGL2 mapper must really draw a texture kept under that name.
#include "TVelaTexture.h"

#include <gtest/gtest.h>

#include <vtkActor.h>
#include <vtkCamera.h>
#include <vtkImageData.h>
#include <vtkNew.h>
#include <vtkPlaneSource.h>
#include <vtkPolyDataMapper.h>
#include <vtkProperty.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>
#include <vtkTexture.h>
#include <vtkUnsignedCharArray.h>

#include <array>
#include <cstdlib>

namespace
{
using Rgb = std::array<int, 3>;

const Rgb Red{255, 0, 0};
const Rgb Blue{0, 0, 255};
const Rgb White{255, 255, 255};
const int WindowSize = 64;

// Left half red, right half blue: a flat colour could not tell texture coordinates
// from a plain tint.
vtkSmartPointer<vtkTexture> makeTwoColourTexture()
{
    vtkNew<vtkImageData> image;
    image->SetDimensions(2, 1, 1);
    image->AllocateScalars(VTK_UNSIGNED_CHAR, 3);
    for (int c = 0; c < 3; ++c)
    {
        image->SetScalarComponentFromDouble(0, 0, 0, c, Red[c]);
        image->SetScalarComponentFromDouble(1, 0, 0, c, Blue[c]);
    }
    auto texture = vtkSmartPointer<vtkTexture>::New();
    texture->SetInputData(image);
    texture->InterpolateOff();
    return texture;
}

class TextureUnit0Render
{
public:
    explicit TextureUnit0Render(vtkTexture* texture, const char* name = TVELA_TEXTURE_UNIT0)
    {
        quad->SetOrigin(-1, -1, 0);
        quad->SetPoint1(1, -1, 0);
        quad->SetPoint2(-1, 1, 0);
        mapper->SetInputConnection(quad->GetOutputPort());
        actor->SetMapper(mapper);
        // Unlit, so the pixels carry the texture colour unchanged.
        actor->GetProperty()->SetColor(1, 1, 1);
        actor->GetProperty()->SetAmbient(1.0);
        actor->GetProperty()->SetDiffuse(0.0);
        actor->GetProperty()->SetSpecular(0.0);
        if (texture)
        {
            actor->GetProperty()->SetTexture(name, texture);
        }
        renderer->AddActor(actor);
        renderer->SetBackground(0, 0, 0);
        renderer->ResetCamera();
        renderer->GetActiveCamera()->Zoom(1.5); // the quad covers the whole view
        window->SetOffScreenRendering(1);
        window->SetSize(WindowSize, WindowSize);
        window->AddRenderer(renderer);
        window->Render();
        pixels->SetNumberOfComponents(3);
        window->GetPixelData(0, 0, WindowSize - 1, WindowSize - 1, 1, pixels);
    }

    Rgb pixel(int x, int y) const
    {
        const unsigned char* p = pixels->GetPointer(3 * (y * WindowSize + x));
        return {p[0], p[1], p[2]};
    }

private:
    vtkNew<vtkPlaneSource> quad;
    vtkNew<vtkPolyDataMapper> mapper;
    vtkNew<vtkActor> actor;
    vtkNew<vtkRenderer> renderer;
    vtkNew<vtkRenderWindow> window;
    vtkNew<vtkUnsignedCharArray> pixels;
};

void expectNear(const Rgb& actual, const Rgb& expected)
{
    for (int c = 0; c < 3; ++c)
    {
        EXPECT_LE(std::abs(actual[c] - expected[c]), 8)
            << "component " << c << ": " << actual[0] << "," << actual[1] << "," << actual[2];
    }
}

TEST(TextureUnit0RenderTest, PropertyTextureUnderUnitNameIsDrawn)
{
    const TextureUnit0Render render(makeTwoColourTexture());
    expectNear(render.pixel(WindowSize / 4, WindowSize / 2), Red);
    expectNear(render.pixel(3 * WindowSize / 4, WindowSize / 2), Blue);
}

TEST(TextureUnit0RenderTest, QuadWithoutTextureKeepsItsColour)
{
    // Guards the test itself: without the texture the same quad comes out white.
    const TextureUnit0Render render(nullptr);
    expectNear(render.pixel(WindowSize / 4, WindowSize / 2), White);
    expectNear(render.pixel(3 * WindowSize / 4, WindowSize / 2), White);
}
} // namespace
