#pragma once
// Helpers of the picture tests: small pictures made in the test, files
// written byte by byte, and a sizing context with its own state.
#include "core/interfacetexts.h"
#include "core/options.h"
#include "library/bricklibrary.h"
#include "picture/sourcepicture.h"
#include "picture/studgridsizing.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <functional>

namespace tegulor::test {

// A w x h opaque picture whose pixel (x, y) has a colour unique to (x, y)
// (red = x mod 256, green = y mod 256, blue = (x / 256) * 16 + y / 256).
QImage CoordinatePicture(int w, int h);

// A picture whose pixels come from f(x, y).
QImage PictureFrom(int w, int h, const std::function<QRgb(int, int)> &f);

// A minimal uncompressed RGB(A) Photoshop file of the picture (4 channels
// when withAlpha). Declared size may be overridden to fake a huge header.
QByteArray MakePsd(const QImage &image, bool withAlpha, int declaredWidth = 0, int declaredHeight = 0);

// A 24-bit BMP header claiming w x h pixels, followed by a few bytes only.
QByteArray MakeBmpHeader(int w, int h);

// A PNG with a valid IHDR chunk for w x h pixels, a few bytes of data and IEND.
QByteArray MakePngHeaderOnly(int w, int h);

// Everything a sizing handler needs, owned in one place.
struct SizingFixture {
    Options options;
    StudGridSizing sizing;
    SourcePicture source;
    int GridWidth = 0;
    int GridHeight = 0;
    float RowHeightFactor = 1.0f;
    BrickLibrary library;
    InterfaceTexts texts;
    bool activated = true;

    SizingFixture();
    SizingContext ctx()
    {
        return SizingContext{options, sizing, source, GridWidth, GridHeight, RowHeightFactor,
                             library, texts, activated};
    }
    // Pretends a picture of w x h pixels is loaded (Working filled grey).
    void setPicture(int w, int h);
    void makeLego();
    void makeDuplo();
    void makePlates();
    void makeMinisteck();
    void makeBeads();
};

} // namespace tegulor::test
