#pragma once
// New full-size drawings in memory that the kernel may back with huge pages:
// a drawing of tens or hundreds of megabytes then costs a few hundred page
// faults instead of one for every 4 KB, which on virtual machines is most of
// the time of filling it.
#include <QImage>
#include <QSize>
#include <cstddef>
#include <memory>

namespace tegulor
{

// An uninitialised picture of `size` in `format`; null when the memory
// cannot be had. Small pictures are ordinary QImages.
QImage NewLargePicture(QSize size, QImage::Format format = QImage::Format_ARGB32);

// `bytes` of uninitialised memory for a whole-picture buffer of another
// kind (one value per pixel), on huge pages when large, freed with its last
// owner; null when the memory cannot be had.
std::shared_ptr<void> NewLargeBlock(size_t bytes);

// Lets the allocator keep freed pictures of up to 32 MB for the next ones
// instead of handing their pages back at once. Work that makes one picture
// after another on several threads (video frames) otherwise pays a page
// fault for every 4 KB of every picture again. Safe to call more than once.
void KeepFreedPicturesForReuse();

} // namespace tegulor
