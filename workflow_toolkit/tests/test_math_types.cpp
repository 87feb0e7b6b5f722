// The math value types the workflow toolkit exports: the plug-in's dynamic symbols
// and what the exported code does, called through those symbols (a plug-in module
// cannot be linked).
#include "WorkflowMath.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <array>
#include <cstring>

namespace
{
// Loads the plug-in once per suite and keeps it open; tests call exported members through raw
// function pointers, passing the object as the first argument.
class ExportedMath : public ::testing::Test
{
protected:
    // RTLD_NOW resolves every symbol at load time, so an unresolved dependency makes dlopen fail
    // and handle stay null.
    static void SetUpTestSuite() { handle = dlopen(WORKFLOW_TOOLKIT_FILE, RTLD_NOW | RTLD_LOCAL); }

    // Gives null when the library did not load or the symbol is absent, so each test checks its
    // pointers before calling them.
    template <typename F> static F symbol(const char* mangled)
    {
        return reinterpret_cast<F>(handle ? dlsym(handle, mangled) : nullptr);
    }

    static void* handle;
};

void* ExportedMath::handle = nullptr;

TEST_F(ExportedMath, ThePlugInExportsEveryMember)
{
    ASSERT_TRUE(handle) << dlerror();
    for (const char* name :
         {"_ZN7Matrix4IfEC1Eb",  "_ZN7Matrix4IfE8MakeZeroEv", "_ZN7Matrix4IfE12MakeIdentityEv",
          "_ZN4MathIfEaSERKS0_", "_ZN8ColorRGB1REv",          "_ZNK8ColorRGB1REv",
          "_ZN8ColorRGB1GEv",    "_ZNK8ColorRGB1GEv",         "_ZN8ColorRGB1BEv",
          "_ZNK8ColorRGB1BEv",   "_ZN8ColorRGBixEi",          "_ZNK8ColorRGBixEi",
          "_ZN8ColorRGBcvPfEv",  "_ZNK8ColorRGBcvPKfEv",      "_ZN9ColorRGBA1AEv",
          "_ZNK9ColorRGBA1AEv",  "_ZN9ColorRGBAixEi",         "_ZNK9ColorRGBAixEi",
          "_ZN9ColorRGBAcvPfEv", "_ZNK9ColorRGBAcvPKfEv"})
        EXPECT_TRUE(dlsym(handle, name)) << name;
    // Nothing else of the toolkit is exported.
    EXPECT_FALSE(dlsym(handle, "_ZN15TWorkflowFilterC2EP7QObject"));
}

TEST_F(ExportedMath, MatrixStartsZeroOrIdentity)
{
    auto construct = symbol<void (*)(Matrix4<float>*, bool)>("_ZN7Matrix4IfEC1Eb");
    auto makeZero = symbol<void (*)(Matrix4<float>*)>("_ZN7Matrix4IfE8MakeZeroEv");
    auto makeIdentity = symbol<void (*)(Matrix4<float>*)>("_ZN7Matrix4IfE12MakeIdentityEv");
    ASSERT_TRUE(construct && makeZero && makeIdentity);
    // The size check lets the test treat raw float storage as a matrix.
    static_assert(sizeof(Matrix4<float>) == 16 * sizeof(float), "16 contiguous entries");
    alignas(Matrix4<float>) std::array<float, 16> storage;
    // Filled with 7 first, so a constructor that wrote nothing could not pass for zero.
    storage.fill(7.0f);
    auto* m = reinterpret_cast<Matrix4<float>*>(storage.data());
    const std::array<float, 16> zeros{};
    std::array<float, 16> identity{};
    // Sets indices 0, 5, 10 and 15, the diagonal of a 4 by 4 array.
    for (int i = 0; i < 16; i += 5)
        identity[i] = 1.0f;

    // As checked below, true gives all zeros and false gives the identity.
    construct(m, true);
    EXPECT_EQ(storage, zeros);
    construct(m, false);
    EXPECT_EQ(storage, identity);
    makeZero(m);
    EXPECT_EQ(storage, zeros);
    makeIdentity(m);
    EXPECT_EQ(storage, identity);
}

TEST_F(ExportedMath, MathAssignmentReturnsItself)
{
    auto assign = symbol<Math<float>* (*)(Math<float>*, const Math<float>*)>("_ZN4MathIfEaSERKS0_");
    ASSERT_TRUE(assign);
    // One-byte buffers: only the pointer the assignment returns is checked.
    Math<float>* a = reinterpret_cast<Math<float>*>(new char[1]);
    Math<float>* b = reinterpret_cast<Math<float>*>(new char[1]);
    EXPECT_EQ(assign(a, b), a);
    delete[] reinterpret_cast<char*>(a);
    delete[] reinterpret_cast<char*>(b);
}

TEST_F(ExportedMath, ColourIndicesAreClamped)
{
    auto rgbIndex = symbol<float& (*)(ColorRGB*, int)>("_ZN8ColorRGBixEi");
    auto rgbaIndex = symbol<float (*)(const ColorRGBA*, int)>("_ZNK9ColorRGBAixEi");
    auto rgbG = symbol<float& (*)(ColorRGB*)>("_ZN8ColorRGB1GEv");
    auto rgbPointer = symbol<const float* (*)(const ColorRGB*)>("_ZNK8ColorRGBcvPKfEv");
    ASSERT_TRUE(rgbIndex && rgbaIndex && rgbG && rgbPointer);
    static_assert(sizeof(ColorRGB) == 3 * sizeof(float), "R, G, B");
    static_assert(sizeof(ColorRGBA) == 4 * sizeof(float), "R, G, B, A");
    float rgb[3] = {0.1f, 0.2f, 0.3f};
    auto* c = reinterpret_cast<ColorRGB*>(rgb);
    // Out-of-range indices clamp: -1 gives the first entry and 7 the last.
    EXPECT_EQ(&rgbIndex(c, -1), &rgb[0]);
    EXPECT_EQ(&rgbIndex(c, 1), &rgb[1]);
    EXPECT_EQ(&rgbIndex(c, 7), &rgb[2]);
    EXPECT_EQ(&rgbG(c), &rgb[1]);
    EXPECT_EQ(rgbPointer(c), rgb);
    const float rgba[4] = {0.1f, 0.2f, 0.3f, 0.4f};
    auto* d = reinterpret_cast<const ColorRGBA*>(rgba);
    // Same clamping for four entries: -3 gives 0.1 and 7 gives 0.4.
    EXPECT_EQ(rgbaIndex(d, -3), 0.1f);
    EXPECT_EQ(rgbaIndex(d, 2), 0.3f);
    EXPECT_EQ(rgbaIndex(d, 7), 0.4f);
}
} // namespace
