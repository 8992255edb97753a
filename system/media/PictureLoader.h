#pragma once

#include <QByteArray>
#include <QImage>

// Pictures for the viewer: Windows metafiles, drawn by WmfPicture at the
// size their header gives, and whatever QImageReader reads (GIF, JPEG, BMP,
// ICO, PNG and the formats of the installed plug-ins). A null image when the
// file cannot be read or decoded, or when it declares a picture larger
// than maxPictureMegabytes, which is refused before anything is allocated
// for it.
namespace PictureLoader {

constexpr int maxPictureMegabytes = 256;

QImage load(const QByteArray &nativePath);

} // namespace PictureLoader
