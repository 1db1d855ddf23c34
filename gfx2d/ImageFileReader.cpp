#include "gfx2d/ImageFileReader.h"

int LoadImageFile(RgbaImage& picture, const char* path, int32_t key) {
    if (picture.LoadBmp(path, key) || picture.LoadPng(path, key)) {
        if (picture.width() > 0 && picture.height() > 0) return 1;
    }
    picture.Free();
    return 0;
}
