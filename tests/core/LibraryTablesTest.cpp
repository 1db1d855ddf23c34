// Function lookup through the shared-library tables.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cmath>

#include "core/LibraryTables.h"
#include "core/ProjectSettings.h"

namespace {

// A non-null start value, so the test can see a failed lookup write null into f.
void Placeholder() {}

class LibraryLookup : public ::testing::Test {
protected:
    void SetUp() override { savedDebug = g_projectSettings.debugReport; }
    // Restores the debug flag and empties both tables, so each test starts with no libraries.
    void TearDown() override {
        g_projectSettings.debugReport = savedDebug;
        CloseLibraries();
    }
    int32_t savedDebug = 0;
};

TEST_F(LibraryLookup, EmptyTablesFindNothing) {
    EXPECT_EQ(g_libraryTables.names.count, 0);
    EXPECT_EQ(g_libraryTables.handles.count, 0);
    for (int debug : {0, 1}) {
        g_projectSettings.debugReport = debug;
        StringValue library("LibM.SO");
        LibraryFunction f = Placeholder;
        ::testing::internal::CaptureStdout();
        ResolveLibraryFunction(library, StringValue("cos"), &f);
        // The failure report is printed only while debugReport is set; it is the lowercased name
        // with no line end.
        EXPECT_EQ(::testing::internal::GetCapturedStdout(), debug ? "Failed to load: libm.so" : "");
        EXPECT_EQ(f, nullptr);
        EXPECT_STREQ(library.CStr(), "libm.so");
    }
}

TEST_F(LibraryLookup, FindsAFunctionOfALoadedLibrary) {
    void* handle = dlopen("libm.so.6", RTLD_NOW);
    ASSERT_NE(handle, nullptr);
    // The two tables are parallel: names[i] pairs with handles[i], and libmx has a null handle.
    g_libraryTables.names.Append(StringValue("libmx"));
    g_libraryTables.handles.Append(nullptr);
    g_libraryTables.names.Append(StringValue("libm"));
    g_libraryTables.handles.Append(handle);

    g_projectSettings.debugReport = 1;
    ::testing::internal::CaptureStdout();
    StringValue library("LIBM");
    LibraryFunction f = nullptr;
    ResolveLibraryFunction(library, StringValue("cos"), &f);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(reinterpret_cast<double (*)(double)>(f)(0.0), 1.0);

    // Same text, other length; a name whose handle is null.
    for (const char* name : {"lib", "libmxy", "LibMX"}) {
        // lib and libmxy share a prefix with stored names but must match in full; LibMX lowercases
        // to libmx and is found, yet its null handle still fails and is reported.
        StringValue other(name);
        ResolveLibraryFunction(other, StringValue("cos"), &f);
        EXPECT_EQ(f, nullptr) << name;
    }
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "Failed to load: libFailed to load: libmxyFailed to load: libmx");

    // CloseLibraries releases the storage of both tables, not just their counts.
    CloseLibraries();
    EXPECT_EQ(g_libraryTables.names.count, 0);
    EXPECT_EQ(g_libraryTables.names.capacity, 0);
    EXPECT_EQ(g_libraryTables.handles.count, 0);
    EXPECT_EQ(g_libraryTables.handles.capacity, 0);
}

}  // namespace
